// Choosing a watermark of the list for the settings: the list operations
// of the watermarks dialog and the step that turns the chosen entry into
// the settings record's watermark fields and stores the list.
//
// The settings' ulWMType: 0 none; 5 a text the printer draws (0x15 with
// outline, page language 4 only); 6 a picture the printer draws (page
// language 4); 36 a file the watermark maker rendered.
#pragma once

#include "ui16/watermark_sheet.h"

#define IDC_WM_LIST 1405
#define IDC_SETUP_WATERMARK 5402
#define IDC_SETUP_FIRST_PAGE 5756
#define IDC_SETUP_PREVIEW 1651
// The message shown when a choice could not be applied.
#define IDS_WM_NOT_MADE 2459

// Keeps the records whose ulWMType is not 0 (the template included, when it
// was edited into a record) in a new block with a fresh template behind
// them; sNumWatermarks is their number. False (nothing changed) without
// memory.
bool CompactWatermarks(WATERMARKSHEET* state);

// Moves record i to the deleted records and compacts the list. False
// (nothing changed) without memory.
bool DeleteWatermark(WATERMARKSHEET* state, int i);

// Writes the choice `index` (-1: none) into the watermark fields of the
// settings being edited and of the pages' copy, rendering its files first
// when it needs them and has none, then stores the list. `onePage` is the
// first-page-only choice. A watermark whose path does not fit the settings'
// 96 bytes is refused (no watermark, false), as is one whose files could
// not be made (its settings still name the file, which the job start then
// leaves out); otherwise true.
bool ApplyWatermarkChoice(WATERMARKSHEET* state, int index, BOOL onePage);

// The dialog form: the choice of list 1405 of `window` (the watermarks
// dialog) or of combo 5402 (the Setup page). Deleted and changed records
// lose their rendered files first. Nothing happens when the list did not
// change and the control is the list. A choice that could not be applied
// (its files not made, its path too long) is told in a message box.
// Answers TRUE.
BOOL ApplyWatermark(HWND window, int control, WATERMARKSHEET* state);

// The index of the list record the settings' watermark fields describe,
// or -1. The walk ends at the first record of type 0.
int FindWatermarkBySettings(const watermark* list, const DDIGUIINFO* settings);

// Grey levels of the monochrome models: the grey of a colour, the darkness
// percentage shown for it, and the colour stored for a percentage.
BYTE GreyOfColour(DWORD colour);
int GreyPercent(DWORD colour);
DWORD ColourOfPercent(int percent);
