// The edit's context menu (edit_menu.cpp): a small modal popup of its own,
// so that a UI script chooses from it as from any dialog (caption "Edit
// menu", one button per item). Internal to the platform.
#pragma once

#include "win/user.h"

namespace mfp::user {

// The items' ids: those of the messages they send to the edit, and the
// reading-order switch.
constexpr int kEditMenuDelete = WM_CLEAR;
constexpr int kEditMenuSelectAll = 0x00B1;  // EM_SETSEL over the whole text
constexpr int kEditMenuRightToLeft = 0x8000;

// Shows the menu of `edit` at `screen` (-1, -1: below the edit's top left
// corner) and answers the id of the item chosen, or 0 when it was closed.
int RunEditMenu(HWND edit, POINT screen, bool rightToLeft, bool canDelete);

}  // namespace mfp::user
