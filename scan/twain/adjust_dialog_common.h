// What the adjustment dialogs (brightness/contrast, sharpness, curves,
// levels, colour balance, hue/saturation) share: the before and after
// pictures of the prescan with their 500 ms refresh, the scroll-bar
// codes, and the signed number fields with their scroll bars.
//
// The pictures (840, 841) are owner-drawn: they are drawn, black frame
// included, whenever the window is drawn. The after picture is refreshed
// by the dialog's timer when an edit left it out of date, and at the
// latest when it is drawn, so a picture of the dialog always shows the
// values it holds.
#pragma once

#include <string>

#include "preview_image.h"
#include "win/dialog.h"
#include "win/scrollbar.h"
#include "win/user.h"

constexpr int kIdBeforePicture = 840, kIdAfterPicture = 841;
constexpr int kIdAdjustDefault = 761;

// Every accepted edit in an adjustment dialog sets it; the refresh clears it.
bool& PreviewDirty();

// The modal adjustment dialog's preview (one at a time).
struct AdjustPreview {
  PreviewImage before, unadjusted, working;
  bool image = false;       // a prescan image exists
  bool tables = false;      // the dialog edits table stages: refreshes rebuild the block
  void (*prepare)() = nullptr;  // runs before each refresh (values copied into place)
  UINT_PTR timer = 0;
  bool timerRunning = false;
};
AdjustPreview& CurrentAdjustPreview();

// The first steps of every dialog: `excluded` becomes the excluded stage,
// the dialog is centred on its owner, the prescan is loaded for the
// before picture; with `tables` the block of the current class is built
// without the dialog's stage, the before picture made, and the block
// rebuilt with every stage (without, the block is used as it stands and
// only the picture leaves the stage out). PreviewDirty is cleared.
void BeginAdjustPreview(HWND dialog, int excluded, bool tables, void (*prepare)() = nullptr);
// The 500 ms timer (the first of ids 0..15 the dialog takes).
void StartAdjustTimer(HWND dialog);
// The timer's message: true when it was the dialog's own.
bool AdjustTimer(HWND dialog, UINT_PTR id);
// The buffers freed and the timer stopped (OK, Cancel, close).
void EndAdjustPreview(HWND dialog);
// The after picture made again from the unadjusted image (after `prepare`
// and, for table dialogs, a rebuild of the block); PreviewDirty cleared.
void RefreshAfterPicture();
// WM_DRAWITEM of 840 and 841: true when it was one of them.
bool DrawAdjustPicture(HWND dialog, const DRAWITEMSTRUCT& item);
// A black frame around an owner-drawn item's rectangle.
void DrawItemFrame(HDC dc, const RECT& r);

// A one-line image of `width` blue-green-red pixels stretched over `r`.
void DrawLineImage(HDC dc, const RECT& r, const BYTE* bgr, int width);

// The value a scroll-bar message (WM_HSCROLL's wParam) moves `value` to:
// a line, a page, either end, or the thumb; false for codes that change
// nothing (the end of a scroll and higher).
bool ScrollValue(WPARAM wParam, int value, int line, int page, int minimum, int maximum, int& to);

// `value` clamped to [minimum, maximum] (written back) and shown signed
// in field `id`.
void ShowClamped(HWND dialog, int id, int& value, int minimum, int maximum);

// EN_CHANGE of a number field paired with scroll bar `bar`: at most four
// characters are read; an empty field is left alone. Otherwise `value`
// takes the number and is checked against [minimum, maximum] (the number
// field check's messages, `correct` showing the stored value again); when
// it passes the bar gets the range and the value, PreviewDirty is set and
// the answer is true.
bool NumberFieldChanged(HWND dialog, int id, int bar, int& value, int minimum, int maximum, void (*correct)(HWND));

// A control's window rectangle in its dialog's client pixels.
RECT ItemRect(HWND dialog, int id);

// The slot list `id` of the Curves and Levels dialogs: "RGB", red, green,
// "Blue" in the colour class with `slot` selected, else "Gray" alone and
// the list disabled.
void FillSlotList(HWND dialog, int id, int slot);

// OK and Cancel's last steps: the preview given up, the dialog ended (0).
void EndAdjustDialog(HWND dialog);

// Table 2 of the current class's block copied into table 3.
void CopyThirdTableToFourth();

// The text of field `id` (at most `limit` - 1 characters).
std::string FieldText(HWND dialog, int id, int limit = 5);
