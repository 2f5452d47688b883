// The edit class, single and multi-line. Text is 8-bit, so the limit counts
// bytes: typing and EM_REPLACESEL stop at it (EN_MAXTEXT), WM_SETTEXT does
// not (as on Windows). Read-only edits refuse typing; ES_NUMBER refuses
// anything but digits; ES_UPPERCASE/ES_LOWERCASE convert what is typed.
#include <algorithm>
#include <cctype>
#include <string>

#include "../window_table.h"
#include "control_state.h"
#include "edit_menu.h"
#include "win/fontengine.h"
#include "win/images.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Windows 9x's limits: 32766 bytes single-line, 65535 multi-line.
constexpr size_t kSingleLineMost = 0x7FFE;
constexpr size_t kMultiLineMost = 0xFFFF;

// The selection is a pair of byte offsets into the window text; equal offsets are the caret. The
// text itself lives in the window, so offsets can outlast it and are clamped before use.
struct EditState {
  size_t limit = 0;  // 0 until the first message: then the style's most
  size_t selStart = 0, selEnd = 0;
  bool modified = false;
  char passwordChar = 0;
  // Borrowed from whoever sent WM_SETFONT; the edit never deletes it.
  HFONT font = nullptr;
  int pendingOrder = 0;  // Ctrl and Shift down: 1 right to left, -1 left to right
};

bool Multi(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  // One byte more than the text, for the terminator that GetWindowTextA writes; the resize then
  // drops it.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(hwnd, s.data(), n + 1)));
  return s;
}

void ClampSelection(EditState& s, size_t length) {
  s.selStart = std::min(s.selStart, length);
  s.selEnd = std::min(s.selEnd, length);
  // Swapping after the clamp keeps selStart <= selEnd, which the subtraction in ReplaceSelection
  // needs: 5 and 2 become 2 and 5.
  if (s.selStart > s.selEnd) std::swap(s.selStart, s.selEnd);
}

// Puts `insert` in place of the selection, cut to the limit; the caret
// then follows it. False when nothing could change.
bool ReplaceSelection(HWND hwnd, EditState& s, std::string insert) {
  std::string text = TextOf(hwnd);
  ClampSelection(s, text.size());
  // The bytes that survive outside the selection. With a limit of 10, 8 bytes of text and 2 of
  // them selected, kept is 6 and an insert of 6 bytes is cut to 4.
  size_t kept = text.size() - (s.selEnd - s.selStart);
  bool cut = false;
  if (kept + insert.size() > s.limit) {
    insert.resize(kept >= s.limit ? 0 : s.limit - kept);
    cut = true;
  }
  if (cut) NotifyParent(hwnd, EN_MAXTEXT);
  // An empty insert still deletes a selection; only with a bare caret is there nothing to do.
  if (insert.empty() && s.selStart == s.selEnd) return false;
  text.replace(s.selStart, s.selEnd - s.selStart, insert);
  // Goes straight to the default procedure, because this class's own WM_SETTEXT would reset the
  // caret and the modified flag.
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  s.selStart = s.selEnd = s.selStart + insert.size();
  s.modified = true;
  // Sent once text, caret and flag agree, so a parent that queries the edit from its handler sees
  // the finished change.
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
  return true;
}

void Type(HWND hwnd, EditState& s, unsigned char c) {
  DWORD style = StyleOf(hwnd);
  if (style & ES_READONLY) return;
  if (c == VK_BACK) {
    // With no selection, a backspace selects the byte before the caret and deletes that; at offset
    // 0 it does nothing.
    if (s.selStart == s.selEnd && s.selStart > 0) --s.selStart;
    ReplaceSelection(hwnd, s, "");
    return;
  }
  if (c == '\r') {
    // Enter is stored as a CR LF pair in a multi-line edit and ignored in a single-line one.
    if (Multi(hwnd)) ReplaceSelection(hwnd, s, "\r\n");
    return;
  }
  // Other control characters are dropped; a tab goes on to the next test, which admits it only in
  // multi-line edits.
  if (c < 0x20 && c != '\t') return;
  if (c == '\t' && !Multi(hwnd)) return;
  if ((style & ES_NUMBER) && !std::isdigit(c)) return;
  if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
    // One character at a time: CharUpper and CharLower take it in place of
    // a pointer (Windows-1252 letters too).
    LPSTR one = reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c));
    one = (style & ES_UPPERCASE) ? CharUpperA(one) : CharLowerA(one);
    // The converted character comes back in the low byte of the returned pointer value.
    c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(one));
  }
  ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(c)));
}

bool RightToLeft(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0; }

void SetReadingOrder(HWND hwnd, bool rightToLeft) {
  const LONG ex = GetWindowLongA(hwnd, GWL_EXSTYLE), style = GetWindowLongA(hwnd, GWL_STYLE);
  // Reading order and right alignment are switched together, so clearing one always clears the
  // other.
  constexpr LONG kExRtl = WS_EX_RTLREADING | WS_EX_RIGHT;
  SetWindowLongA(hwnd, GWL_EXSTYLE, rightToLeft ? ex | kExRtl : ex & ~kExRtl);
  SetWindowLongA(hwnd, GWL_STYLE, rightToLeft ? style | ES_RIGHT : style & ~LONG(ES_RIGHT));
  NotifyParent(hwnd, rightToLeft ? EN_ALIGN_RTL_EC : EN_ALIGN_LTR_EC);
}

// The character set of the edit's font.
BYTE FontCharSet(const EditState& s) {
  LOGFONTA lf{};
  // Falls back to ANSI_CHARSET when no font was set or the handle doesn't yield a full LOGFONT.
  if (s.font && GetObjectA(s.font, sizeof lf, &lf) == int(sizeof lf)) return lf.lfCharSet;
  return ANSI_CHARSET;
}

void ContextMenu(HWND hwnd, EditState& s, LPARAM at) {
  const size_t length = static_cast<size_t>(GetWindowTextLengthA(hwnd));
  ClampSelection(s, length);
  // The menu offers Delete only for a real selection in an edit that can be written to.
  const bool canDelete = s.selStart != s.selEnd && !(StyleOf(hwnd) & ES_READONLY);
  // Screen coordinates can be negative on a monitor left of or above the primary one, hence the
  // signed casts.
  const POINT screen{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  switch (RunEditMenu(hwnd, screen, RightToLeft(hwnd), canDelete)) {
    case kEditMenuDelete: ReplaceSelection(hwnd, s, ""); break;
    case kEditMenuSelectAll: s.selStart = 0, s.selEnd = length; break;
    case kEditMenuRightToLeft: SetReadingOrder(hwnd, !RightToLeft(hwnd)); break;
    default: break;
  }
}

void Key(HWND hwnd, EditState& s, WPARAM key) {
  size_t length = static_cast<size_t>(GetWindowTextLengthA(hwnd));
  ClampSelection(s, length);
  switch (key) {
    case VK_DELETE:
      if (StyleOf(hwnd) & ES_READONLY) return;
      // With a bare caret, Delete first selects the byte after it; at the end of the text nothing
      // is selected and nothing changes.
      if (s.selStart == s.selEnd && s.selEnd < length) ++s.selEnd;
      ReplaceSelection(hwnd, s, "");
      return;
    case VK_LEFT:
      // A selection collapses to its start without a further step: 3 to 6 becomes 3, while a bare
      // caret at 3 moves to 2.
      s.selStart = s.selEnd = s.selStart == s.selEnd && s.selStart > 0 ? s.selStart - 1 : s.selStart;
      return;
    case VK_RIGHT:
      // The mirror case: 3 to 6 collapses to 6, and a bare caret advances by one until the end of
      // the text.
      s.selStart = s.selEnd = s.selStart == s.selEnd && s.selEnd < length ? s.selEnd + 1 : s.selEnd;
      return;
    case VK_HOME:
      s.selStart = s.selEnd = 0;
      return;
    case VK_END:
      s.selStart = s.selEnd = length;
      return;
    default:
      return;
  }
}

LRESULT SetSelection(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam) {
  size_t length = static_cast<size_t>(GetWindowTextLengthA(hwnd));
  // Narrowing to int first makes 0xFFFFFFFF in a wider WPARAM count as -1 too.
  auto start = static_cast<intptr_t>(static_cast<int>(wParam));
  auto end = static_cast<intptr_t>(static_cast<int>(lParam));
  if (start == -1) {  // no selection: the caret stays where it is
    s.selStart = s.selEnd;
    return 0;
  }
  s.selStart = static_cast<size_t>(std::max<intptr_t>(start, 0));
  // A negative end means the end of the text, so 0 and -1 select everything.
  s.selEnd = end < 0 ? length : static_cast<size_t>(end);
  ClampSelection(s, length);
  return 0;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<EditState>(hwnd, message);
  EditState* s = StateOf<EditState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
  // Runs on the first message only, since EM_LIMITTEXT never stores 0. It has to wait for the
  // window because the style decides the values.
  if (s->limit == 0) {
    s->limit = Multi(hwnd) ? kMultiLineMost : kSingleLineMost;
    if (StyleOf(hwnd) & ES_PASSWORD) s->passwordChar = '*';
  }
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Claims every key so that Enter reaches the edit instead of pressing the dialog's default
      // button.
      if (Multi(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      // New text from outside starts with the caret at 0 and counts as unmodified, yet the parent
      // is still notified.
      s->selStart = s->selEnd = 0;
      s->modified = false;
      NotifyParent(hwnd, EN_UPDATE);
      NotifyParent(hwnd, EN_CHANGE);
      return r;
    }
    case WM_CHAR:
      Type(hwnd, *s, static_cast<unsigned char>(wParam));
      return 0;
    case WM_UNICHAR: {
      // Answering TRUE to this probe tells the sender that WM_UNICHAR is supported.
      if (wParam == UNICODE_NOCHAR) return TRUE;
      // Codes below 0x80 are taken as they are; others are mapped through the font's character
      // set, and a result of 0 types nothing.
      const BYTE code = wParam < 0x80 ? BYTE(wParam) : mfp::gdi::UnicodeToCode(uint32_t(wParam), FontCharSet(*s));
      if (code) Type(hwnd, *s, code);
      return FALSE;
    }
    case WM_KEYDOWN:
      // A negative key state means the key is down. Shift pressed while Ctrl is held only arms the
      // change, right Shift for right to left; any key other than these two disarms it.
      if (wParam == VK_SHIFT && GetKeyState(VK_CONTROL) < 0)
        s->pendingOrder = GetKeyState(VK_RSHIFT) < 0 ? 1 : -1;
      else if (wParam != VK_CONTROL)
        s->pendingOrder = 0;
      Key(hwnd, *s, wParam);
      return 0;
    case WM_KEYUP:
      // The order changes when Shift is released with Ctrl still down; releasing Ctrl first clears
      // the pending change below.
      if (wParam == VK_SHIFT && s->pendingOrder && GetKeyState(VK_CONTROL) < 0) SetReadingOrder(hwnd, s->pendingOrder > 0);
      if (wParam == VK_SHIFT || wParam == VK_CONTROL) s->pendingOrder = 0;
      return 0;
    case WM_CONTEXTMENU:
      ContextMenu(hwnd, *s, lParam);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case EM_REPLACESEL:
      ReplaceSelection(hwnd, *s, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return 0;
    case EM_SETSEL:
      return SetSelection(hwnd, *s, wParam, lParam);
    case EM_GETSEL:
      ClampSelection(*s, static_cast<size_t>(GetWindowTextLengthA(hwnd)));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s->selEnd);
      // The packed answer has 16 bits per offset and is capped at 0xFFFF; the pointers above
      // receive the uncapped values.
      return MAKELONG(std::min<size_t>(s->selStart, 0xFFFF), std::min<size_t>(s->selEnd, 0xFFFF));
    case EM_LIMITTEXT: {
      size_t most = Multi(hwnd) ? kMultiLineMost : kSingleLineMost;
      // 0 asks for the largest limit, and larger requests are cut to it: 40000 on a single-line
      // edit becomes 32766.
      s->limit = wParam == 0 || wParam > most ? most : static_cast<size_t>(wParam);
      return 0;
    }
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s->limit);
    case EM_GETMODIFY:
      return s->modified;
    case EM_SETMODIFY:
      s->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      s->passwordChar = static_cast<char>(wParam);
      return 0;
    case EM_GETPASSWORDCHAR:
      // Unsigned, so that a character above 127 isn't returned as a negative number.
      return static_cast<unsigned char>(s->passwordChar);
    case EM_GETLINECOUNT: {
      if (!Multi(hwnd)) return 1;
      std::string text = TextOf(hwnd);
      // Counts line feeds, so "a\r\nb" has 2 lines and an empty text has 1; wrapped lines don't
      // count.
      return 1 + std::count(text.begin(), text.end(), '\n');
    }
    case WM_SETFOCUS:
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterEdit() { RegisterControlClass("Edit", EditProc, IDC_IBEAM); }
// Initialising this constant hands the registrar over during static initialisation, so no other
// code needs to call RegisterEdit by name.
const bool registered = AddPlatformClassRegistrar(RegisterEdit);

}  // namespace
}  // namespace mfp::user
