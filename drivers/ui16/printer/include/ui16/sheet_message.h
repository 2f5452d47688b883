// The sheet's one message dialog (template 1090) for callers that have no
// open sheet: the job start's refused overlay capture and the refused
// watermark of an apply. The settings sheet (drvsheet) defines it.
#pragma once

#include "win/types.h"

// Message ids (the dialog's caption string) of the message dialog, which
// the opener puts into sParam (and a model string id, or 0, into sParam2).
#define MSG_SETTINGS_CONFLICT 1089
#define MSG_MODEL_TEXT 1090     // sParam2: a model string, or below 0 a string of the language module
#define MSG_CUSTOM_LIMITS 1091
#define MSG_THIN_OUTLINE 1092   // the text watermark editor's trial: outline too thin
#define MSG_OVERLAY_REFUSED 1097
#define MSG_FONT_CHANGED 1098   // the trial drew the text in another font

// Shows message `message` over `owner` from the language module
// `language` on a scratch state (`text` as sParam2: 0, or minus a string
// id of that module), its help from `helpFile` (the printer's, as the
// language module's choice names it; null: none); answers the dialog's
// result, -1 when it could not be shown.
int ShowLanguageMessage(HWND owner, HINSTANCE language, LPCSTR helpFile, int message, int text);
