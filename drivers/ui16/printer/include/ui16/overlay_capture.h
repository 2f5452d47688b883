// Overlay capture at job start: the job is written into a new overlay file
// instead of being printed. A printer that cannot make overlays tells the
// user so; otherwise the creation dialog (ui16/overlay_create.h) asks for
// the new overlay's description.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "win/types.h"

#include "ui16/overlay_files.h"

// Fills `request` for capturing this job as an overlay of printer `device`.
// Answers 1 (filled: bMakeOverlay 1, the new file's path, the description
// line), -1 when capture is not possible for the printer (bPSNoOverlay) or
// the user cancelled, or 0 when the path or the description line does not
// fit its field (nothing is cut).
int PrepareOverlayCapture(LPCSTR device, const QLDEVMODE* record, MAKEOVL* request);

// Runs the creation dialog (owned by the active window; `*positioning`
// places it below its owner's top): the description
// (OVERLAY_DESCRIPTION_SIZE bytes) of the new overlay; false when cancelled
// or the printer has no language module.
bool RunOverlayCreateDialog(LPCSTR device, LPCSTR path, LPSTR description, SHORT* positioning);
