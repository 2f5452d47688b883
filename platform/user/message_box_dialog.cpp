// The message box as a dialog of its own: its icon, its text wrapped to at
// most kMostTextWidth pixels, its buttons in a row below (the default one
// with BS_DEFPUSHBUTTON), laid out in pixels of the dialog font and written
// as an in-memory template. The dialog ends with the id of the button
// pressed; Escape is Cancel where there is one (OK for a box of OK alone).
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/dialog_info.h"
#include "dialog/memory_template.h"
#include "message_box_dialog.h"
#include "snapshot/classic_look.h"
#include "win/images.h"

namespace mfp::user {
namespace {

constexpr int kMostTextWidth = 360;  // pixels
constexpr int kIconId = 0x0014, kTextId = 0xFFFF;

const char* Label(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "?";
  }
}

LPCSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// The text's lines, wrapped at spaces to the width; its widest line.
std::vector<std::string> Wrap(HDC dc, const std::string& text, int& widest) {
  std::vector<std::string> out;
  widest = 0;
  auto width = [&](const std::string& s) {
    SIZE e{0, 0};
    GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &e);
    return static_cast<int>(e.cx);
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (line.size() > 1 && width(line) > kMostTextWidth) {
      size_t cut = line.size();
      while (cut > 0 && (line[cut - 1] != ' ' || width(line.substr(0, cut - 1)) > kMostTextWidth)) --cut;
      size_t rest = cut;
      if (cut == 0) {  // one word wider than the room: cut where it fills it
        cut = 1;
        while (cut < line.size() && width(line.substr(0, cut + 1)) <= kMostTextWidth) ++cut;
        rest = cut;
      } else {
        --cut;  // the space goes
      }
      out.push_back(line.substr(0, cut));
      widest = std::max(widest, width(out.back()));
      line = line.substr(rest);
    }
    out.push_back(line);
    widest = std::max(widest, width(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

struct BoxState {
  std::vector<int> buttons;
  LPCSTR icon;
};

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<const BoxState*>(lParam);
    SetWindowLongPtrA(box, DWLP_USER, lParam);
    if (s->icon) SendDlgItemMessageA(box, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, s->icon)), 0);
    return TRUE;
  }
  auto* s = reinterpret_cast<const BoxState*>(GetWindowLongPtrA(box, DWLP_USER));
  if (message != WM_COMMAND || !s) return FALSE;
  int id = LOWORD(wParam);
  const bool has = std::find(s->buttons.begin(), s->buttons.end(), id) != s->buttons.end();
  if (!has && id == IDCANCEL && s->buttons.size() == 1 && s->buttons[0] == IDOK) id = IDOK;
  else if (!has) return TRUE;  // Escape in a box without Cancel: nothing
  EndDialog(box, id);
  return TRUE;
}

}  // namespace

int RunMessageBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT type,
                        const std::vector<int>& buttons, size_t defaultIndex) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DialogFont(false));
  int widest = 0;
  const std::vector<std::string> lines = Wrap(dc, text, widest);
  SelectObject(dc, old);
  DeleteDC(dc);
  std::string wrapped;
  for (size_t i = 0; i < lines.size(); ++i) wrapped += (i ? "\n" : "") + lines[i];

  BoxState state{buttons, IconOf(type)};
  const int line = DialogLineHeight();
  const int iconRoom = state.icon ? 32 + 12 : 0;  // pixels
  const int textHeight = static_cast<int>(lines.size()) * line;
  const int top = std::max(textHeight, state.icon ? 32 : 0);
  // In dialog units from here.
  const int margin = 7, buttonW = 50, buttonH = 14, gap = 4;
  const int row = static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * gap;
  const int textX = margin + UnitsX(iconRoom);
  const int width = std::max(textX + UnitsX(widest) + margin, row + 2 * margin);
  const int bodyH = UnitsY(top);
  const int height = margin + bodyH + 2 * margin + buttonH;

  std::vector<TemplateItem> items;
  if (state.icon) items.push_back({margin, margin, UnitsX(32), UnitsY(32), kIconId, SS_ICON, 0x82, ""});
  items.push_back({textX, margin + (bodyH - UnitsY(textHeight)) / 2, UnitsX(widest) + 2, UnitsY(textHeight) + 1,
                   kTextId, SS_LEFT | SS_NOPREFIX, 0x82, wrapped});
  int x = (width - row) / 2;
  for (size_t i = 0; i < buttons.size(); ++i, x += buttonW + gap)
    items.push_back({x, margin + bodyH + margin, buttonW, buttonH, buttons[i],
                     static_cast<DWORD>((i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                                        (i == 0 ? WS_GROUP : 0)),
                     0x80, Label(buttons[i])});

  const std::vector<BYTE> t =
      MemoryTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, caption, width, height, items);
  HWND box = CreateDialogFromTemplate(nullptr, t.data(), t.size(), owner, BoxProc,
                                      reinterpret_cast<LPARAM>(&state), true);
  if (!box) return -1;
  InfoOf(box)->messageBox = true;
  SendMessageA(box, DM_SETDEFID, static_cast<WPARAM>(buttons[defaultIndex]), 0);
  const INT_PTR answer = RunModalDialog(box, owner);
  auto has = [&](INT_PTR id) { return std::find(buttons.begin(), buttons.end(), id) != buttons.end(); };
  if (has(answer)) return static_cast<int>(answer);
  // Ended from outside (a failed script cancels every dialog): the box's
  // Cancel, else its No, else its default.
  return has(IDCANCEL) ? IDCANCEL : has(IDNO) ? IDNO : buttons[defaultIndex];
}

}  // namespace mfp::user
