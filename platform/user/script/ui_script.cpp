// Reading UI scripts and playing them inside the modal loop.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "../comctl/propsheet_page.h"
#include "../dialog/dialog_info.h"
#include "../display/display_seam.h"
#include "win/commctrl.h"
#include "win/images.h"
#include "win/prsht.h"
#include "win/snapshot.h"
#include "win/strings.h"
#include "win/uiscript.h"

namespace mfp {
namespace {

// How many arguments each verb takes.
const std::map<std::string, size_t>& Verbs() {
  // The counts leave out the verb itself. A new verb also needs a branch in Play or Reach, and
  // Parse takes its first value for a control id unless namesControl excludes it.
  static const std::map<std::string, size_t> verbs = {
      {"dialog", 1},         {"set", 2},
      {"type", 2},           {"key", 2},
      {"check", 1},          {"uncheck", 1},
      {"click", 1},          {"expect-text", 2},
      {"expect-checked", 1}, {"expect-unchecked", 1},
      {"expect-enabled", 1}, {"expect-disabled", 1},
      {"expect-shown", 1},   {"expect-hidden", 1},
      {"page", 1},           {"select", 2},
      {"picture", 1},        {"right-click", 2},
      {"double-click", 2},   {"click-column", 2},
      {"expect-item", 3},    {"expect-count", 2},
      {"move", 3},           {"drag", 5},
      {"click-tab", 1},      {"alt", 1},
      {"drop", 1},           {"expect-cursor", 1},
      {"right-double-click-at", 3},
      {"context-menu", 1},
  };
  return verbs;
}

// The system cursors by the names `expect-cursor` gives them.
const std::map<std::string, int>& CursorNames() {
  // Reach loads these ids with a null instance; a bare number in the script means a cursor of the
  // dialog's own module instead.
  static const std::map<std::string, int> names = {
      {"arrow", 32512},   {"ibeam", 32513},    {"wait", 32514},     {"cross", 32515},
      {"sizenwse", 32642}, {"sizenesw", 32643}, {"sizewe", 32644},   {"sizens", 32645},
      {"sizeall", 32646}, {"no", 32648},       {"hand", 32649},     {"help", 32651},
  };
  return names;
}

// "ctrl" and "shift" stand for the left-hand keys, because the key state is kept by side;
// MessageKey turns them into the general code for the message.
const std::map<std::string, WPARAM>& Keys() {
  static const std::map<std::string, WPARAM> keys = {
      {"tab", VK_TAB},   {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"space", VK_SPACE}, {"up", VK_UP},
      {"down", VK_DOWN}, {"left", VK_LEFT},    {"right", VK_RIGHT},   {"back", VK_BACK},   {"delete", VK_DELETE},
      {"home", VK_HOME}, {"end", VK_END},      {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},
      {"ctrl", VK_LCONTROL}, {"shift", VK_LSHIFT}, {"lshift", VK_LSHIFT}, {"rshift", VK_RSHIFT},
  };
  return keys;
}

// The keys of a `key` statement's "a+b+c"; empty when one is no key.
std::vector<WPARAM> Chord(const std::string& word) {
  // "ctrl+shift+tab" gives three keys in the order written. An empty part, as in "ctrl+", is not
  // in the table and so makes the whole chord empty.
  std::vector<WPARAM> keys;
  for (size_t start = 0;;) {
    const size_t plus = word.find('+', start);
    const auto it = Keys().find(word.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (it == Keys().end()) return {};
    keys.push_back(it->second);
    if (plus == std::string::npos) return keys;
    start = plus + 1;
  }
}

// What a key message carries for a side of shift or control: the key.
WPARAM MessageKey(WPARAM vk) {
  // Play gives the side's own code to SetKeyState and this one to the message's wParam.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) return VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
  return vk;
}

// The code points of UTF-8 text; a byte that starts no character stands
// for itself.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead byte announces.
    const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The mask drops the length bits. For C3 A9, more is 1, so C3 & 1F gives 3, and the loop makes
    // (3 << 6) | 29 = E9, the code point of é.
    char32_t c = more ? b & (0x3F >> more) : b;
    size_t j = i + 1;
    for (int k = 0; k < more && j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80; ++k, ++j)
      c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    // A sequence cut short fails the length test: E2 followed by a single continuation byte has
    // length 2, not 3, so the lead byte's own value is put out instead of the partial c.
    out.push_back(j - i == size_t(more) + 1 ? c : b);
    i = j;
  }
  return out;
}

// The Windows-1252 byte of a character; 0 when the code page has none.
BYTE Cp1252Of(char32_t c) {
  if (c < 0x80) return static_cast<BYTE>(c);
  // The upper half is searched in reverse through the table, since bytes 80 to 9F do not equal
  // their code points: U+20AC, the euro sign, is found at 80.
  for (int b = 0x80; b < 256; ++b)
    if (Cp1252ToUnicode(static_cast<BYTE>(b)) == c) return static_cast<BYTE>(b);
  return 0;
}

// Splits a line into words and quoted texts; false with the reason.
bool Split(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& why) {
  // `words` and `quoted` grow together, so the same index in both describes one word. A # starts a
  // comment outside quotes and is ordinary text inside them.
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string text;
      ++i;
      while (i < line.size() && line[i] != '"') {
        char ch = line[i++];
        if (ch == '\\' && i < line.size()) {
          char e = line[i++];
          // Beyond n, t and r, an escaped character stands for itself, which is how a quote mark
          // or a backslash gets into a text.
          ch = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        }
        text += ch;
      }
      // The inner loop also stops at the end of the line, so the closing mark has to be told from
      // a missing one.
      if (i >= line.size()) {
        why = "a text is not closed";
        return false;
      }
      ++i;
      // A text to type stays UTF-8: it is typed character by character.
      const bool keepUtf8 = words.size() == 2 && words[0] == "type";
      // The third word of a `type` line is its text, after the verb and the control id. Other
      // texts become Windows-1252, as the A functions and the comparisons in Play expect.
      words.push_back(keepUtf8 ? text : Utf8ToCp1252(text));
      quoted.push_back(true);
    } else {
      // A bare word has no escapes and also ends at #, so `12#note` gives 12.
      size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '#') ++end;
      words.push_back(line.substr(i, end - i));
      quoted.push_back(false);
      i = end;
    }
  }
  return true;
}

// A control id: a number 0..65535, OK or CANCEL.
bool ParseId(const std::string& word, int& id) {
  if (word == "OK" || word == "ok") return (id = IDOK), true;
  if (word == "CANCEL" || word == "cancel") return (id = IDCANCEL), true;
  // Five digits at most keep atoi within range; the last line then turns away 65536 to 99999. `id`
  // is already written in that case, so the result has to be tested first.
  if (word.empty() || word.size() > 5) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  id = std::atoi(word.c_str());
  return id <= 0xFFFF;
}

// A pixel coordinate: an optional '-' and up to five digits.
bool ParseCoordinate(const std::string& word, int* value = nullptr) {
  size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
  // Refuses an empty word and a lone '-'. Parse calls this without `value`, just to check;
  // MoveMouse reads the number later.
  if (word.size() == start || word.size() - start > 5) return false;
  for (size_t i = start; i < word.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
  if (value) *value = std::atoi(word.c_str());
  return true;
}

std::string TextOf(HWND h) {
  // One byte more than the length, for the zero GetWindowTextA writes; the count it returns leaves
  // that zero out, and resize trims to it.
  std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

// Texts are compared in Windows-1252 but reported in UTF-8, so they are converted back for the
// message.
std::string Shown(const std::string& cp1252) { return "\"" + Cp1252ToUtf8(cp1252) + "\""; }

}  // namespace

// Stops at the first bad line with null and the reason in *error, so `error` must not be null.
// Everything that can be checked without a dialog is checked here, and the playing methods rely on
// it: they mostly ignore ParseId's result.
std::unique_ptr<UiScript> UiScript::Parse(const std::string& text, std::string* error) {
  auto script = std::unique_ptr<UiScript>(new UiScript);
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines count too, so the numbers match the script as an editor shows it. A
  // carriage return before the line break is white space to Split.
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string why;
    auto fail = [&](const std::string& reason) {
      *error = "line " + std::to_string(number) + ": " + reason;
      return nullptr;
    };
    if (!Split(line, words, quoted, why)) return fail(why);
    if (words.empty()) continue;
    auto verb = Verbs().find(words[0]);
    // A verb in quotes is refused even when its name is in the table.
    if (quoted[0] || verb == Verbs().end()) return fail("\"" + words[0] + "\" is not a statement");
    // The checks below index words[1], words[2] and words[3] without looking at the size; this
    // test is what makes that valid.
    if (words.size() - 1 != verb->second)
      return fail(words[0] + " takes " + std::to_string(verb->second) + " value(s), not " +
                  std::to_string(words.size() - 1));
    int id;
    if (words[0] == "picture") {
      const std::string& name = words[1];
      // Play joins the name to the picture folder, so separators and the two dot names are refused
      // to keep the picture directly inside it.
      if (!quoted[1] || name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
          name == "." || name == "..")
        return fail("picture takes a bare file name in quotes");
    } else if (words[0] == "page" && (quoted[1] || !ParseId(words[1], id))) {
      return fail("\"" + words[1] + "\" is not a page number");
    } else if (words[0] == "click-tab" && (quoted[1] || !ParseId(words[1], id))) {
      return fail("\"" + words[1] + "\" is not a tab number");
    } else if (words[0] == "alt" && (!quoted[1] || words[1].size() != 1)) {
      // Split has already converted the text to Windows-1252, so an accented letter such as é
      // counts as one character.
      return fail("alt takes one character in quotes");
    } else if (words[0] == "expect-cursor" && (quoted[1] || (!ParseId(words[1], id) && !CursorNames().count(words[1])))) {
      return fail("\"" + words[1] + "\" is neither a cursor id nor a system cursor's name");
    }
    // The verbs whose first value is something other than a control id. The rest are checked for
    // one below.
    const bool namesControl = words[0] != "dialog" && words[0] != "page" && words[0] != "picture" &&
                              words[0] != "click-tab" && words[0] != "alt" && words[0] != "expect-cursor";
    if (namesControl && (quoted[1] || !ParseId(words[1], id)))
      return fail("\"" + words[1] + "\" is not a control id");
    if (words[0] == "dialog" && !quoted[1] && !ParseId(words[1], id))
      return fail("\"" + words[1] + "\" is neither a caption in quotes nor a template id");
    // The chord is parsed here for its validity alone; Play parses it again from the stored word.
    if (words[0] == "key" && (quoted[2] || Chord(words[2]).empty()))
      return fail("\"" + words[2] + "\" is not a key");
    // Coordinates start at the third word, after the verb and the control id: two for `move`, four
    // for `drag`.
    if (words[0] == "move" || words[0] == "drag" || words[0] == "right-double-click-at") {
      for (size_t i = 2; i < words.size(); ++i)
        if (quoted[i] || !ParseCoordinate(words[i])) return fail("\"" + words[i] + "\" is not a pixel coordinate");
    }
    if ((words[0] == "set" || words[0] == "type" || words[0] == "expect-text") && !quoted[2])
      return fail(words[0] + " takes its text in quotes");
    // The second value of `select`, `right-click` and `double-click` is not checked here, since it
    // may be an index or a text; it is looked up in the control when played.
    if ((words[0] == "click-column" || words[0] == "expect-item" || words[0] == "expect-count") &&
        (quoted[2] || !ParseId(words[2], id)))
      return fail("\"" + words[2] + "\" is not a number");
    if (words[0] == "expect-item" && !quoted[3]) return fail("expect-item takes its text in quotes");
    Step step{number, words[0], {}};
    // A leading quote mark is kept to tell texts from bare words later: `select 100 "5"` looks for
    // an item that reads 5, `select 100 5` takes the item at index 5. It also means no argument is
    // empty, so its first character can be read without a test.
    for (size_t i = 1; i < words.size(); ++i) step.args.push_back((quoted[i] ? "\"" : "") + words[i]);
    script->steps_.push_back(std::move(step));
  }
  return script;
}

std::unique_ptr<UiScript> UiScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::unique_ptr<UiScript> script = Parse(text.str(), error);
  if (!script) *error = path + ": " + *error;
  return script;
}

// A recorded failure comes first, then a statement that was never reached; an empty result means
// the script played to its end.
std::string UiScript::Error() const {
  if (!error_.empty()) return error_;
  if (!Finished()) return "line " + std::to_string(steps_[next_].line) + ": not played (its dialog never came)";
  return "";
}

namespace {

// Cancel as the dialog's own Cancel button does (a property sheet then
// resets its pages), and end it outright if it stays.
void CancelDialog(HWND dialog) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  // Looked up after the message, which may have ended or destroyed the dialog. EndDialog follows
  // only for a window that still exists and has not ended.
  user::DialogInfo* info = user::InfoOf(dialog);
  if (IsWindow(dialog) && info && !info->ended) EndDialog(dialog, IDCANCEL);
}

}  // namespace

// Returns true because a failed statement still counts as handled; the failure itself is held in
// error_, where the first reason stays. It is set before the cancelling starts, so a dialog that
// the cancelling brings up meets a script that has already failed and is cancelled too.
bool UiScript::Fail(HWND dialog, const Step& step, const std::string& why) {
  if (error_.empty()) error_ = "line " + std::to_string(step.line) + ": " + why;
  std::fprintf(stderr, "ui script: %s; the dialog is cancelled\n", error_.c_str());
  CancelDialog(dialog);
  return true;
}

namespace {

// Whether `dialog` is the one a `dialog` statement names.
bool Names(const UiScript::Step& step, HWND dialog) {
  const std::string& want = step.args[0];
  // The caption must match whole and in case; substr drops the quote mark Parse put in front.
  if (want[0] == '"') return TextOf(dialog) == want.substr(1);
  int id = 0;
  ParseId(want, id);
  user::DialogInfo* info = user::InfoOf(dialog);
  // A dialog without its info record is not matched by a template id.
  return info && info->templateId == id;
}

}  // namespace

// Plays at most one statement a call. True means that something was done, a failure included;
// false leaves the dialog to itself with the statement still waiting.
bool UiScript::NextStep(HWND dialog) {
  if (!error_.empty()) {
    CancelDialog(dialog);  // a failed script answers nothing more
    return true;
  }
  if (Finished()) return false;
  const Step& step = steps_[next_];
  if (step.verb == "dialog") {
    if (!Names(step, dialog)) return false;  // not this one: it takes its default answer
    // Naming a modal dialog ends the hold of an earlier modeless one, so the statements that
    // follow come here.
    modeless_ = nullptr;
    named_ = dialog;
    ++next_;
    return true;
  }
  // A message box takes statements only once one names it.
  if (user::DialogInfo* info = user::InfoOf(dialog); info && info->messageBox && named_ != dialog) return false;
  // Statements for a modeless dialog are not this modal one's.
  if (modeless_ && modeless_ != dialog && IsWindow(modeless_)) return false;
  // Advanced before Play, because playing can open another dialog whose loop comes back here
  // before Play returns. A `click` that brings up a message box must find the statement after it,
  // not the same click again.
  ++next_;
  return Play(dialog, step);
}

namespace {

bool IsListView(HWND control) {
  // Stays empty if the name cannot be read, and then matches no class.
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  return lstrcmpi(cls, WC_LISTVIEW) == 0;
}

std::string ListViewText(HWND control, int index) {
  // Room for 511 characters and the zero; cchTextMax tells the control that limit.
  char text[512] = "";
  LVITEMA item{};
  item.iSubItem = 0;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(control, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

// A list view's item by index (from 0) or by the text of its first column.
int ListViewItem(HWND control, const std::string& which) {
  int count = static_cast<int>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0));
  if (which[0] == '"') {
    // When several items read the same, the lowest index wins.
    for (int i = 0; i < count; ++i)
      if (ListViewText(control, i) == which.substr(1)) return i;
    return -1;
  }
  int n = 0;
  return ParseId(which, n) && n < count ? n : -1;
}

// The mouse on a list view item: the item is scrolled into view and
// clicked on its first column's text.
void ClickListItem(HWND control, int index, std::initializer_list<UINT> messages) {
  // The rectangle is in client coordinates, so an item scrolled out of view would give a point
  // outside the control.
  SendMessageA(control, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
  // The zeroed `left` is also input: LVM_GETITEMRECT reads it as the part wanted, and 0 is
  // LVIR_BOUNDS, the whole item.
  RECT r{};
  SendMessageA(control, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  LPARAM at = MAKELPARAM(r.left + 8, (r.top + r.bottom) / 2);
  for (UINT m : messages) {
    // A handler may close the dialog on one of the messages, so the control is tested again before
    // the next.
    if (!IsWindow(control)) return;
    SendMessageA(control, m, m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK ? MK_RBUTTON : MK_LBUTTON, at);
  }
}

}  // namespace

// `right-click`, `double-click` on a list view item, `click-column` on its
// header.
bool UiScript::Mouse(HWND dialog, const Step& step, HWND control) {
  if (!IsListView(control)) return Fail(dialog, step, "control " + step.args[0] + " is not a list view");
  if (step.verb == "click-column") {
    int column = 0, x = 0;
    ParseId(step.args[1], column);
    LVCOLUMNA c{};
    c.mask = LVCF_WIDTH;
    // Adds up the widths of the columns before this one. With widths 100, 60 and 80, column 2
    // starts at 160 and is clicked at 160 + 40 = 200.
    for (int i = 0; i < column; ++i) {
      if (!SendMessageA(control, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c))) break;
      x += c.cx;
    }
    // Also catches a loop that broke off early, since a column after a missing one is missing too.
    if (!SendMessageA(control, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)))
      return Fail(dialog, step, "control " + step.args[0] + " has no column " + step.args[1]);
    // Sent to the list view itself, near the top of its client area where the header lies.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + c.cx / 2, 2));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x + c.cx / 2, 2));
    return true;
  }
  int index = ListViewItem(control, step.args[1]);
  if (index < 0) {
    std::string item = step.args[1][0] == '"' ? Shown(step.args[1].substr(1)) : step.args[1];
    return Fail(dialog, step, "control " + step.args[0] + " has no item " + item);
  }
  // A double click is the full run of four messages, in which the second press arrives as
  // WM_LBUTTONDBLCLK.
  if (step.verb == "right-click")
    ClickListItem(control, index, {WM_RBUTTONDOWN, WM_RBUTTONUP});
  else
    ClickListItem(control, index, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
  return true;
}

// `expect-item` and `expect-count` on a list view, list box or combo box.
bool UiScript::ExpectItems(HWND dialog, const Step& step, HWND control) {
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  bool combo = lstrcmpi(cls, "ComboBox") == 0, list = lstrcmpi(cls, "ListBox") == 0, view = IsListView(control);
  if (!combo && !list && !view)
    return Fail(dialog, step, "control " + step.args[0] + " is not a list view, list or combo box");
  // The three classes answer different messages, so the count, the length and the text are each
  // asked in the control's own way.
  int count = static_cast<int>(view    ? SendMessageA(control, LVM_GETITEMCOUNT, 0, 0)
                               : combo ? SendMessageA(control, CB_GETCOUNT, 0, 0)
                                       : SendMessageA(control, LB_GETCOUNT, 0, 0));
  int n = 0;
  ParseId(step.args[1], n);
  if (step.verb == "expect-count") {
    if (count != n)
      return Fail(dialog, step, "control " + step.args[0] + " has " + std::to_string(count) + " items, not " +
                                    step.args[1]);
    return true;
  }
  // Indexes start at 0, so with three items 2 is the last one accepted.
  if (n >= count) return Fail(dialog, step, "control " + step.args[0] + " has no item " + step.args[1]);
  std::string got;
  if (view) {
    got = ListViewText(control, n);
  } else {
    // The text messages take no buffer size, so the length is asked first. An error answer of -1
    // is raised to 0, which still leaves one byte for the zero.
    got.assign(static_cast<size_t>(std::max<LRESULT>(0, SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN,
                                                                      static_cast<WPARAM>(n), 0))) + 1, '\0');
    SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(n),
                 reinterpret_cast<LPARAM>(got.data()));
    got.resize(std::strlen(got.c_str()));
  }
  const std::string want = step.args[2].substr(1);
  if (got != want)
    return Fail(dialog, step, "item " + step.args[1] + " of control " + step.args[0] + " is " + Shown(got) +
                                  ", not " + Shown(want));
  return true;
}

// NextStep's counterpart for several open dialogs: it returns true and false in the same sense and
// also plays at most one statement a call.
bool UiScript::NextStepAmong(const HWND* dialogs, size_t count) {
  if (count == 0) return false;
  if (!error_.empty()) {
    CancelDialog(dialogs[0]);
    return true;
  }
  if (Finished()) return false;
  const Step& step = steps_[next_];
  if (step.verb == "dialog") {
    // If two dialogs fit the name, the earlier in the array is taken.
    for (size_t i = 0; i < count; ++i)
      if (dialogs[i] && Names(step, dialogs[i])) {
        modeless_ = dialogs[i];
        ++next_;
        return true;
      }
    return false;
  }
  // The dialog last named keeps receiving statements while it is in the array; otherwise they go
  // to the first.
  HWND target = dialogs[0];
  for (size_t i = 0; i < count; ++i)
    if (dialogs[i] && dialogs[i] == modeless_) target = modeless_;
  ++next_;
  return Play(target, step);
}

// `move`, `drag` and `right-double-click-at`: mouse messages posted where
// the mouse would send them, the points made the target's client points.
bool UiScript::MoveMouse(HWND dialog, const Step& step, HWND control) {
  std::vector<POINT> points;
  // Values are taken in pairs after the control id: `move` gives one point, and the five values of
  // `drag` give two.
  for (size_t i = 1; i + 1 < step.args.size(); i += 2) {
    int x = 0, y = 0;
    ParseCoordinate(step.args[i], &x);
    ParseCoordinate(step.args[i + 1], &y);
    points.push_back(POINT{x, y});
  }
  HWND target = control;
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  // A static control without SS_NOTIFY lets the mouse through to its parent, so the messages go
  // there. Its points must be shifted too: (5, 5) in a control at (20, 30) becomes (25, 35).
  if (lstrcmpi(cls, "Static") == 0 && !(GetWindowLongA(control, GWL_STYLE) & SS_NOTIFY)) target = GetParent(control);
  if (target != control) MapWindowPoints(control, target, points.data(), static_cast<UINT>(points.size()));
  // Posted, not sent, so this returns before the target has handled them. The WORD casts keep a
  // negative coordinate in its own half: -3 travels as FFFD and does not spill into the other.
  auto post = [&](UINT message, WPARAM keys, POINT p) {
    PostMessageA(target, message, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  };
  if (!IsWindowEnabled(target)) return Fail(dialog, step, "control " + step.args[0] + " is disabled");
  post(WM_MOUSEMOVE, 0, points[0]);
  if (step.verb == "move") return true;
  if (step.verb == "right-double-click-at") {
    post(WM_RBUTTONDOWN, MK_RBUTTON, points[0]);
    post(WM_RBUTTONUP, 0, points[0]);
    post(WM_RBUTTONDBLCLK, MK_RBUTTON, points[0]);
    post(WM_RBUTTONUP, 0, points[0]);
    return true;
  }
  const POINT from = points[0], to = points[1];
  post(WM_LBUTTONDOWN, MK_LBUTTON, from);
  // Four moves with the button held, the last exactly on the end point: from x 10 to 50 they fall
  // on 20, 30, 40 and 50. Multiplying before dividing keeps short drags from rounding to nothing.
  for (int k = 1; k <= 4; ++k)
    post(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4});
  post(WM_LBUTTONUP, 0, to);
  return true;
}

// `select`: an item of a list or combo box by index (from 0) or by its
// text, chosen as a user would (the parent is told of the change); a list
// view's item is clicked.
bool UiScript::Select(HWND dialog, const Step& step, HWND control) {
  if (IsListView(control)) {
    int index = ListViewItem(control, step.args[1]);
    if (index < 0) {
      std::string item = step.args[1][0] == '"' ? Shown(step.args[1].substr(1)) : step.args[1];
      return Fail(dialog, step, "control " + step.args[0] + " has no item " + item);
    }
    ClickListItem(control, index, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    return true;
  }
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  bool combo = lstrcmpi(cls, "ComboBox") == 0;
  if (!combo && lstrcmpi(cls, "ListBox") != 0)
    return Fail(dialog, step, "control " + step.args[0] + " is not a list or combo box");
  const std::string& which = step.args[1];
  LRESULT index;
  if (which[0] == '"') {
    // Starting at -1 searches from the first item. The whole text must match but not its case,
    // unlike a list view's item, which is compared exactly.
    index = SendMessageA(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(which.c_str() + 1));
  } else {
    int n = 0;
    // A bad index becomes -1, the same value a failed search gives, so one test below covers both.
    index = ParseId(which, n) && n < SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0) ? n : -1;
  }
  if (index < 0) {
    std::string item = which[0] == '"' ? Shown(which.substr(1)) : which;
    return Fail(dialog, step, "control " + step.args[0] + " has no item " + item);
  }
  SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Setting the selection by message does not notify the parent, so the notification is sent by
  // hand; for a list box only with LBS_NOTIFY, as without that style it would send none.
  if (combo || (GetWindowLongA(control, GWL_STYLE) & LBS_NOTIFY))
    SendMessageA(GetParent(control), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
  return true;
}

namespace {

// The first tab control among the dialog's children, then the page's.
HWND TabControlOf(HWND dialog) {
  for (HWND parent : {dialog, user::SheetCurrentPage(dialog)}) {
    // Looks at direct children only. A dialog with no current page gives a null parent and the
    // loop is skipped.
    for (HWND h = parent ? GetWindow(parent, GW_CHILD) : nullptr; h; h = GetWindow(h, GW_HWNDNEXT)) {
      char cls[32] = "";
      GetClassNameA(h, cls, sizeof cls);
      if (lstrcmpi(cls, WC_TABCONTROL) == 0) return h;
    }
  }
  return nullptr;
}

void PostClick(HWND target, POINT p) {
  const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  // Posting lets the step return first; the click is then handled from the message loop, in this
  // order.
  PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(target, WM_LBUTTONUP, 0, at);
}

}  // namespace

// `click-tab`, `alt` and `drop`: the mouse and keys as a user's reach the
// dialog, posted to its queue.
bool UiScript::Reach(HWND dialog, const Step& step) {
  if (step.verb == "expect-cursor") {
    auto name = CursorNames().find(step.args[0]);
    int id = 0;
    HCURSOR want = nullptr;
    if (name != CursorNames().end()) {
      want = LoadCursorA(nullptr, MAKEINTRESOURCE(name->second));
    } else {
      ParseId(step.args[0], id);
      // A number names a cursor in the resources of the module that created the dialog.
      want = LoadCursorA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)), MAKEINTRESOURCE(id));
      if (!want) return Fail(dialog, step, "the dialog's module has no cursor " + step.args[0]);
    }
    // Compares handles, so it relies on LoadCursorA giving the same handle for a cursor already
    // loaded.
    if (GetCursor() != want) return Fail(dialog, step, "the cursor is not " + step.args[0]);
    return true;
  }
  if (step.verb == "alt") {
    HWND focus = GetFocus();
    // The key goes to the focused control if it belongs to this dialog; focus elsewhere is ignored
    // and the dialog gets it.
    HWND target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    // Index 1 is the character after the quote mark, and the BYTE cast keeps one above 7F from
    // turning negative. Bit 29 of lParam says that Alt is held.
    PostMessageA(target, WM_SYSCHAR, static_cast<BYTE>(step.args[0][1]), LPARAM{1} << 29);
    return true;
  }
  if (step.verb == "click-tab") {
    HWND tabs = TabControlOf(dialog);
    if (!tabs) return Fail(dialog, step, "dialog " + Shown(TextOf(dialog)) + " has no tabs");
    int index = 0;
    ParseId(step.args[0], index);
    RECT r{};
    // A tab that does not exist and one with an empty rectangle both fail, since neither leaves a
    // point to click.
    if (!SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) ||
        IsRectEmpty(&r))
      return Fail(dialog, step, "dialog " + Shown(TextOf(dialog)) + " shows no tab " + step.args[0]);
    PostClick(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return true;
  }
  int id = 0;
  ParseId(step.args[0], id);
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (HWND page = user::SheetCurrentPage(dialog)) control = GetDlgItem(page, id);
  }
  char cls[32] = "";
  if (control) GetClassNameA(control, cls, sizeof cls);
  // The low two bits of the style hold the combo box's kind. A missing control leaves `cls` empty
  // and so ends in the same failure.
  const DWORD kind = control ? static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & 3 : 0;
  if (lstrcmpi(cls, "ComboBox") != 0 || (kind != CBS_DROPDOWN && kind != CBS_DROPDOWNLIST))
    return Fail(dialog, step, "control " + step.args[0] + " is not a drop-down combo box");
  RECT r{};
  GetClientRect(control, &r);
  // Item -1 asks for the height of the selection field, so half of it is level with the arrow even
  // if the client area is taller.
  const LONG field = static_cast<LONG>(SendMessageA(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  PostClick(control, POINT{r.right - 8, field / 2});  // on the arrow
  return true;
}

// True in all cases, like Fail; a statement's success shows only in error_ staying empty. The
// verbs passed to Reach go first because they do not use the control lookup below.
bool UiScript::Play(HWND dialog, const Step& step) {
  if (step.verb == "click-tab" || step.verb == "alt" || step.verb == "drop" || step.verb == "expect-cursor")
    return Reach(dialog, step);
  int id = 0;
  ParseId(step.args[0], id);
  if (step.verb == "picture") {
    // Without a picture folder the statement passes and writes nothing, so the same script can run
    // with or without pictures.
    if (pictureFolder_.empty()) return true;
    std::string path = pictureFolder_ + "/" + Cp1252ToUtf8(step.args[0].substr(1));
    if (!WriteWindowPng(dialog, path))
      return Fail(dialog, step, "the picture " + Shown(step.args[0].substr(1)) + " cannot be written");
    return true;
  }
  if (step.verb == "page") {
    // The message answers zero when the sheet does not change to the page, which fails the
    // statement as well.
    if (!user::SheetCurrentPage(dialog) || !SendMessageA(dialog, PSM_SETCURSEL, static_cast<WPARAM>(id), 0))
      return Fail(dialog, step, "dialog " + Shown(TextOf(dialog)) + " cannot show page " + step.args[0]);
    return true;
  }
  // A control of the dialog, else of the property-sheet page it shows.
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (HWND page = user::SheetCurrentPage(dialog)) control = GetDlgItem(page, id);
  }
  if (!control) return Fail(dialog, step, "dialog " + Shown(TextOf(dialog)) + " has no control " + step.args[0]);
  std::string text = step.args.size() > 1 ? step.args[1] : "";
  if (!text.empty() && text[0] == '"') text.erase(0, 1);
  // The control is judged by its dialog code, not by its class name. Push buttons add a default or
  // non-default flag to DLGC_BUTTON; a button with neither is taken as one that can be checked.
  LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
  bool button = (code & DLGC_BUTTON) != 0;
  bool checkable = button && !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
  const std::string& v = step.verb;
  if (v == "set") {
    SetWindowTextA(control, text.c_str());
  } else if (v == "type") {
    SetFocus(control);
    int end = GetWindowTextLengthA(control);  // typed after what the control holds
    // Equal start and end put the caret after the text with nothing selected, so typing adds to it
    // and replaces nothing.
    SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(end), end);
    for (char32_t c : CodePoints(step.args[1].substr(1))) {
      // é is byte E9 and goes as WM_CHAR; a Greek omega has no byte in the code page and goes as
      // WM_UNICHAR with its code point.
      const BYTE b = Cp1252Of(c);
      if (b)
        SendMessageA(control, WM_CHAR, b, 0);
      else
        SendMessageA(control, WM_UNICHAR, c, 0);
    }
  } else if (v == "key") {
    SetFocus(control);
    const std::vector<WPARAM> keys = Chord(step.args[1]);
    auto send = [&](UINT message, WPARAM vk) {
      // The state is set before the message goes out, so that a handler asking for Shift or
      // Control during it sees the new state.
      user::SetKeyState(int(vk), message == WM_KEYDOWN);
      MSG msg{control, message, MessageKey(vk), 0, 0, {0, 0}};
      // The dialog gets the key first, for Tab, Enter, Escape and the like; the control receives
      // what the dialog does not take.
      if (!IsDialogMessageA(dialog, &msg)) DispatchMessageA(&msg);
    };
    for (WPARAM vk : keys) send(WM_KEYDOWN, vk);
    // Released in reverse, so the modifiers of "ctrl+shift+tab" are still down when tab goes up,
    // and no key stays pressed for later statements.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) send(WM_KEYUP, *it);
  } else if (v == "context-menu") {
    RECT r{};
    // WM_CONTEXTMENU carries screen coordinates, hence the window rectangle and not the client
    // one.
    GetWindowRect(control, &r);
    SendMessageA(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  } else if (v == "select") {
    return Select(dialog, step, control);
  } else if (v == "right-click" || v == "double-click" || v == "click-column") {
    return Mouse(dialog, step, control);
  } else if (v == "expect-item" || v == "expect-count") {
    return ExpectItems(dialog, step, control);
  } else if (v == "move" || v == "drag" || v == "right-double-click-at") {
    return MoveMouse(dialog, step, control);
  } else if (v == "check" || v == "uncheck") {
    if (!checkable) return Fail(dialog, step, "control " + step.args[0] + " is not a check box or radio button");
    // Changes the mark without a BN_CLICKED to the parent; a script that needs the dialog to react
    // uses `click`.
    SendMessageA(control, BM_SETCHECK, v == "check" ? BST_CHECKED : BST_UNCHECKED, 0);
  } else if (v == "click") {
    if (!button) return Fail(dialog, step, "control " + step.args[0] + " is not a button");
    if (!IsWindowEnabled(control)) return Fail(dialog, step, "button " + step.args[0] + " is disabled");
    // Sent, so the button's handler has run by the time this returns, along with any modal dialog
    // it opened.
    SendMessageA(control, BM_CLICK, 0, 0);
  } else if (v == "expect-text") {
    std::string got = TextOf(control);
    if (got != text)
      return Fail(dialog, step, "control " + step.args[0] + " shows " + Shown(got) + ", not " + Shown(text));
  } else if (v == "expect-checked" || v == "expect-unchecked") {
    if (!checkable) return Fail(dialog, step, "control " + step.args[0] + " is not a check box or radio button");
    // The third state of a three-state box counts as not checked.
    bool checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked != (v == "expect-checked"))
      return Fail(dialog, step, "control " + step.args[0] + (checked ? " is checked" : " is not checked"));
  } else if (v == "expect-enabled" || v == "expect-disabled") {
    bool enabled = IsWindowEnabled(control) != 0;
    if (enabled != (v == "expect-enabled"))
      return Fail(dialog, step, "control " + step.args[0] + (enabled ? " is enabled" : " is disabled"));
  } else if (v == "expect-shown" || v == "expect-hidden") {
    // Reads the control's own style bit, so a control on a hidden parent still counts as shown.
    const bool shown = (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != (v == "expect-shown"))
      return Fail(dialog, step, "control " + step.args[0] + (shown ? " is shown" : " is hidden"));
  }
  return true;
}

}  // namespace mfp
