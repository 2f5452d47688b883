// The parts of the sheet state the watermark and overlay dialogs work on,
// brought up to date with the sheet as a page opens one of them: the
// pages' working copy as the record they choose into, the sheet's mode and
// a loaded settings set, and the Setup page they refresh.
#pragma once

#include "sheet_state.h"

// Filled once by GetPrompt from the state: the printer, the model, the
// language module, the stored watermark list and the display's faces.
void BindDialogParts(PROMPT* prompt);
// Released by FreePrompt: the list, the deleted watermarks and the
// overlays deleted but not applied (their files stay).
void FreeDialogParts(PROMPT* prompt);

WATERMARKSHEET* WatermarkPartOf(PROMPT* prompt);
OverlaySession* OverlayPartOf(PROMPT* prompt);
