// Overlay capture at job start: the job is written into a new overlay file
// instead of being printed. The conflict message and the creation dialog
// (its description, positioning flag) belong to the overlays sheet; until it
// exists they are stand-ins: the conflict is traced, and the creation dialog
// accepts with an empty description.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "win/types.h"

#define OVERLAY_EXTENSION_STRING 2654   // language-module string: the overlay file's extension
#define OVERLAY_DESCRIPTION_SIZE 48

// Fills `request` for capturing this job as an overlay of printer `device`.
// Answers 1 (filled: bMakeOverlay 1, the new file's path, the description
// line), -1 when capture is not possible for the printer (bPSNoOverlay) or
// the user cancelled, or 0 when the path or the description line does not
// fit its field (nothing is cut).
int PrepareOverlayCapture(LPCSTR device, const QLDEVMODE* record, MAKEOVL* request);

// The creation dialog: the description (OVERLAY_DESCRIPTION_SIZE bytes) and
// the positioning flag of the new overlay; false when cancelled.
bool RunOverlayCreateDialog(LPCSTR device, LPCSTR path, LPSTR description, SHORT* positioning);
