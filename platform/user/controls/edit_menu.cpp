/*
 * Builds a small dialog template in memory, one button per menu item, runs it modally and hands
 * back the id of the button pressed. RunEditMenu creates and places the dialog, then waits in
 * RunModalDialog until MenuProc ends it. Nothing is sent to the edit here, so acting on the id is
 * left to the caller.
 */
#include "edit_menu.h"

#include <vector>

#include "../dialog/dialog_info.h"
#include "../dialog/memory_template.h"

namespace mfp::user {
namespace {

INT_PTR CALLBACK MenuProc(HWND menu, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    if (lParam) CheckDlgButton(menu, kEditMenuRightToLeft, BST_CHECKED);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  // Cancel has a nonzero id of its own, so it is turned into the 0 that RunEditMenu answers for a
  // closed menu.
  EndDialog(menu, id == IDCANCEL ? 0 : id);
  return TRUE;
}

}  // namespace

int RunEditMenu(HWND edit, POINT screen, bool rightToLeft, bool canDelete) {
  const int width = 120, row = 12;
  const struct {
    int id;
    const char* text;
    DWORD style;
  } kItems[] = {
      {kEditMenuDelete, "&Delete", DWORD(BS_PUSHBUTTON | (canDelete ? 0 : WS_DISABLED))},
      {kEditMenuSelectAll, "Select &All", BS_PUSHBUTTON},
      {kEditMenuRightToLeft, "&Right to left Reading order", BS_CHECKBOX},
  };
  std::vector<TemplateItem> items;
  int y = 2;
  for (const auto& i : kItems) {
    items.push_back({2, y, width - 4, row, i.id, i.style | WS_TABSTOP, 0x80, i.text});
    y += row;
  }
  // Three rows of 12 from y = 2 leave y at 38, so the height is 40, with the same margin of 2
  // below the last button.
  const std::vector<BYTE> t =
      MemoryTemplate(WS_POPUP | WS_BORDER | WS_CAPTION | DS_MODALFRAME, "Edit menu", width, y + 2, items);
  HWND owner = GetParent(edit);
  HWND menu = CreateDialogFromTemplate(nullptr, t.data(), t.size(), owner, MenuProc, rightToLeft ? 1 : 0, true);
  if (!menu) return 0;
  if (screen.x == -1 && screen.y == -1) {
    RECT r{};
    GetWindowRect(edit, &r);
    screen = POINT{r.left, r.bottom};
  }
  SetWindowPos(menu, nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const INT_PTR chosen = RunModalDialog(menu, owner);
  return chosen > 0 ? int(chosen) : 0;
}

}  // namespace mfp::user
