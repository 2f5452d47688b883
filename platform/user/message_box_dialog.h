// The message box's dialog (message_box_dialog.cpp). Internal to the
// platform.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace mfp::user {

// Runs the box as a modal dialog of `owner` with `buttons` (ids, in order;
// the default at `defaultIndex`) and answers the id pressed.
int RunMessageBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT type,
                        const std::vector<int>& buttons, size_t defaultIndex);

}  // namespace mfp::user
