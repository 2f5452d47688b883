// The progress indicator every scanning and writing phase shows, with the
// user's cancel: dialog 770 while the scan dialogs are up
// (progress_dialog.h), else headless (progress_indicator.h).
// CAP_INDICATORS FALSE shows none.
#pragma once

#include <string>

#include "win/types.h"

// Opens the indicator with the text of string `textId` and a caption (may
// be empty). One indicator at a time: a second open while one is up does
// nothing.
void OpenProgress(UINT textId, bool cancelEnabled, const std::string& caption);

// Reports `done` of `total`; true when the user cancelled (also when done
// runs past total). Only a grown percentage is shown.
bool UpdateProgress(DWORD total, DWORD done);

void CloseProgress();

// Whether an indicator is up.
bool ProgressActive();
