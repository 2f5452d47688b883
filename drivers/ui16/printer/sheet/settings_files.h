// Settings files on the sheet: the factory settings restored, the printer's
// own settings file reloaded, the pages refreshed afterwards, and the
// Settings page's file actions (save, save as, open).
#pragma once

#include <string>

#include "sheet_state.h"

// The message a page answers by setting its controls from the record again
// (the page's initialisation run once more).
#define SHEET_REFRESH_PAGE (WM_APP + 0x134)

// Rebuilds the working record from the defaults; refreshes the pages with
// their change flags set and marks the calling page changed.
int RestoreDefaultSettings(PROMPT* prompt, int slot);
// Reads the printer's own settings file; refreshes the pages whatever the
// result. Answers the reader's result.
int LoadSettingsFile(PROMPT* prompt, int slot);
// Each open page among Paper, custom sizes, Colour, Watermarks, Overlays,
// Fonts and Options (in this order) sets its controls again; its change
// flag becomes `changed`. The Setup page is not refreshed.
void RefreshAllPages(PROMPT* prompt, BOOL changed);
// [PrinterSettings] of the working record into the printer's settings file.
int SaveSettingsFile(PROMPT* prompt);
// The Save dialog over `owner`; on OK [PrinterSettings] and, when that was
// written, [DeviceInfo], [CustomSizes], [Watermarks] and [FontSubstitutions]
// of the sheet's lists; every open page's settings-set list is refilled.
int SaveSettingsAs(PROMPT* prompt, HWND owner);
// The Open dialog over `owner`; a file with [PrinterSettings] for this
// model is read into the record and the pages refreshed.
int OpenSettingsFile(PROMPT* prompt, HWND owner);

// Whether `file` has a [PrinterSettings] section naming this model.
bool IsSettingsFileOf(const PROMPT* prompt, const char* file);
// Reads [PrinterSettings] of `file` into the record (keeping its run-time
// slots) and the pages' working copy; answers whether it was read.
bool ReadSettingsInto(PROMPT* prompt, const char* file);
// The path of a listed settings set of `code`, empty when it has none.
std::string SettingsSetPath(const PROMPT* prompt, int code, const char* name);
