// The expert editor of the settings record (template 3000, "Edit DEVMODE"):
// list 3002 one line per field (item data: the field's number in the
// list), 3003 the chosen field's name and kind, 3004 its value with Set
// (3005); list 3007 the 54 free bytes in hexadecimal, byte offset 3009 and
// value 3011 with Set Byte (3012). OK writes back the lines whose value
// changed and the free bytes; Cancel writes nothing.
#include <string>
#include <vector>

#include "dialogs.h"
#include "expert_fields.h"
#include "sheet.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

constexpr int kFields = 3002, kName = 3003, kValue = 3004, kSet = 3005, kFuture = 3007, kOffset = 3009,
              kByte = 3011, kSetByte = 3012, kOk = 1702, kCancel = 1703;
constexpr int kTabStop = 120, kExtent = 500;

// The list is built anew on each call. The item data in list 3002 index into it, so sPDL has to
// stay the same while the dialog is open, or a line would be matched with another field. Without
// printer information, sPDL counts as 0.
std::vector<EXPERTFIELD> FieldsOf(const PROMPT* p) { return ExpertFields(p->lpPrnInfo ? p->lpPrnInfo->sPDL : 0); }

// Gives an empty string when there is no such line, because LB_GETTEXTLEN then answers with a
// negative LB_ERR. The buffer has one byte more than the length for the terminator, which the
// final resize cuts off again.
std::string ItemText(HWND hDlg, int list, LRESULT at) {
  const LRESULT n = SendDlgItemMessageA(hDlg, list, LB_GETTEXTLEN, WPARAM(at), 0);
  if (n < 0) return "";
  std::string text(size_t(n) + 1, '\0');
  SendDlgItemMessageA(hDlg, list, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text.data()));
  text.resize(strnlen(text.c_str(), text.size()));
  return text;
}

// A list box has no message that changes an item's text, so the item is deleted and inserted again
// at the same index. Its item data must be read before the deletion, and both the data and the
// selection are put back afterwards; otherwise the line would lose its link to its field.
void ReplaceItem(HWND hDlg, int list, LRESULT at, const std::string& text) {
  const LRESULT data = SendDlgItemMessageA(hDlg, list, LB_GETITEMDATA, WPARAM(at), 0);
  SendDlgItemMessageA(hDlg, list, LB_DELETESTRING, WPARAM(at), 0);
  SendDlgItemMessageA(hDlg, list, LB_INSERTSTRING, WPARAM(at), reinterpret_cast<LPARAM>(text.c_str()));
  SendDlgItemMessageA(hDlg, list, LB_SETITEMDATA, WPARAM(at), data);
  SendDlgItemMessageA(hDlg, list, LB_SETCURSEL, WPARAM(at), 0);
}

// Reads at most the given number of characters; the count passed to Windows is one higher because
// it includes the terminator.
std::string EditText(HWND hDlg, int id, int most) {
  std::string text(size_t(most) + 1, '\0');
  GetDlgItemTextA(hDlg, id, text.data(), most + 1);
  text.resize(strnlen(text.c_str(), text.size()));
  return text;
}

// The hexadecimal digits of a number line (its width).
size_t Digits(const std::string& line) { return ExpertValue(line).size(); }

void Init(HWND hDlg, PROMPT* p) {
  const int tab = kTabStop;
  // Each line is a name, a tab and a value; the single tab stop lines the values up in a column.
  SendDlgItemMessageA(hDlg, kFields, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
  SendDlgItemMessageA(hDlg, kFields, LB_SETHORIZONTALEXTENT, kExtent, 0);
  // A starting limit only: Selected replaces it with one that fits the chosen field.
  SendDlgItemMessageA(hDlg, kValue, EM_LIMITTEXT, 32, 0);
  SendDlgItemMessageA(hDlg, kOffset, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessageA(hDlg, kByte, EM_LIMITTEXT, 8, 0);
  const std::vector<EXPERTFIELD> fields = FieldsOf(p);
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string line = ExpertLine(fields[i], *p->lpQLDM);
    const LRESULT at = SendDlgItemMessageA(hDlg, kFields, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The field number is stored at the index the list box returned, so the link holds even if the
    // list box puts lines in another order than they were added.
    if (at >= 0) SendDlgItemMessageA(hDlg, kFields, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
  }
  SendDlgItemMessageA(hDlg, kFields, LB_SETCURSEL, 0, 0);
  // LB_SETCURSEL sends no selection notification to the dialog, so the first line's value has to
  // be filled in here.
  SetDlgItemTextA(hDlg, kValue, ExpertValue(ItemText(hDlg, kFields, 0)).c_str());
  for (const std::string& line : FutureLines(*p->lpQLDM))
    SendDlgItemMessageA(hDlg, kFuture, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SetDlgItemTextA(hDlg, kOffset, "0");
  char first[8];
  wsprintfA(first, "%02X", unsigned(p->lpGui->bFuture[0]));
  SetDlgItemTextA(hDlg, kByte, first);
  PositionWindow(hDlg, -1, -1);
}

// Nothing about the field is remembered between calls: the field comes from the item data and the
// value from the line itself, so edits made with Set but not yet written back are what appears.
void Selected(HWND hDlg, PROMPT* p) {
  const LRESULT at = SendDlgItemMessageA(hDlg, kFields, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const std::vector<EXPERTFIELD> fields = FieldsOf(p);
  const size_t i = size_t(SendDlgItemMessageA(hDlg, kFields, LB_GETITEMDATA, WPARAM(at), 0));
  if (i >= fields.size()) return;
  const std::string line = ItemText(hDlg, kFields, at);
  const EXPERTFIELD& f = fields[i];
  const bool text = f.kind == kExpertString || f.kind == kExpertChars;
  const size_t digits = Digits(line);
  // A number's size is judged by the digits in its line: 8 digits give L, 4 give S and 2 give B.
  const char* mark = f.kind == kExpertString ? " (&T)" : f.kind == kExpertChars ? " (&C)" : digits > 7 ? " (&L)"
                     : digits > 3 ? " (&S)" : " (&B)";
  SetDlgItemTextA(hDlg, kName, (f.name + mark).c_str());
  SetDlgItemTextA(hDlg, kValue, ExpertValue(line).c_str());
  // Numbers may be typed no longer than their width of 8, 4 or 2 digits, while text may have 96
  // characters.
  SendDlgItemMessageA(hDlg, kValue, EM_LIMITTEXT, text ? 96 : digits > 7 ? 8 : digits > 3 ? 4 : 2, 0);
}

void SetValue(HWND hDlg, PROMPT* p) {
  const LRESULT at = SendDlgItemMessageA(hDlg, kFields, LB_GETCURSEL, 0, 0);
  const std::vector<EXPERTFIELD> fields = FieldsOf(p);
  // No selection is turned into fields.size(), so the range check below rejects it along with bad
  // item data; an LB_ERR of -1 becomes a huge size_t and fails there too.
  const size_t i = at < 0 ? fields.size() : size_t(SendDlgItemMessageA(hDlg, kFields, LB_GETITEMDATA, WPARAM(at), 0));
  if (i >= fields.size()) return;
  const EXPERTFIELD& f = fields[i];
  const std::string value = EditText(hDlg, kValue, 127);
  if (f.kind == kExpertString || f.kind == kExpertChars) {
    const char quote = f.kind == kExpertString ? '"' : '\'';
    // Only the list line changes here. The record is untouched until WriteBack reads the line, so
    // the quote has to match the field's kind.
    ReplaceItem(hDlg, kFields, at, f.name + "\t" + quote + value + quote);
    return;
  }
  unsigned long v = 0;
  if (!ParseHex(value, &v)) return;  // not hexadecimal in full: the line stays
  // The width comes from the present line, and the new line is printed with the same width, so
  // repeated edits keep the field's size.
  const size_t digits = Digits(ItemText(hDlg, kFields, at));
  char shown[16], line[300];
  if (digits > 7) {
    std::snprintf(shown, sizeof shown, "%08lX", v);
    // The decimal in brackets is signed: going through LONG makes FFFFFFFF show as (-1) even where
    // long is wider than 32 bits.
    std::snprintf(line, sizeof line, "%s\t0x%08lX (%ld)", f.name.c_str(), v, long(LONG(v)));
  } else if (digits > 3) {
    // Longer input loses its upper digits: 12345 becomes 2345. The decimal is signed again, so
    // FFFF shows as (-1).
    v &= 0xFFFF;
    std::snprintf(shown, sizeof shown, "%04lX", v);
    std::snprintf(line, sizeof line, "%s\t0x%04lX (%d)", f.name.c_str(), v, int(SHORT(v)));
  } else {
    // Bytes are shown unsigned, so FF gives (255).
    v &= 0xFF;
    std::snprintf(shown, sizeof shown, "%02lX", v);
    std::snprintf(line, sizeof line, "%s\t0x%02lX (%d)", f.name.c_str(), v, int(v));
  }
  SetDlgItemTextA(hDlg, kValue, shown);
  ReplaceItem(hDlg, kFields, at, line);
}

void SetByte(HWND hDlg) {
  unsigned long offset = 0, value = 0;
  if (!ParseHex(EditText(hDlg, kOffset, 2), &offset) || !ParseHex(EditText(hDlg, kByte, 8), &value)) return;
  // Offsets are typed in hexadecimal, so the last of the 54 bytes, 53, is entered as 35.
  if (offset > 53 || value > 255) return;
  char text[8];
  wsprintfA(text, "%02lX", offset);
  SetDlgItemTextA(hDlg, kOffset, text);
  wsprintfA(text, "%02lX", value);
  SetDlgItemTextA(hDlg, kByte, text);
  std::string line = ItemText(hDlg, kFuture, LRESULT(offset / 16));
  const size_t at = 7 + 9 * ((offset % 16) / 4) + 2 * (offset % 4);
  // Guards against a line too short to hold the position, as replace would throw or lengthen the
  // line.
  if (at + 2 > line.size()) return;
  // At this point text holds the value's two digits, no longer the offset's, so the order of the
  // two wsprintfA calls above matters.
  line.replace(at, 2, text);
  ReplaceItem(hDlg, kFuture, LRESULT(offset / 16), line);
}

// OK: the lines whose value differs from the record's take it back, in
// order; then the free bytes.
void WriteBack(HWND hDlg, PROMPT* p) {
  const std::vector<EXPERTFIELD> fields = FieldsOf(p);
  // Edits collect in a copy while the record stays as it was, because each line is compared with
  // the record's own text in the loop. The record is replaced in one step at the end.
  QLDEVMODE edited = *p->lpQLDM;
  const LRESULT n = SendDlgItemMessageA(hDlg, kFields, LB_GETCOUNT, 0, 0);
  for (LRESULT at = 0; at < n; ++at) {
    const size_t i = size_t(SendDlgItemMessageA(hDlg, kFields, LB_GETITEMDATA, WPARAM(at), 0));
    if (i >= fields.size()) continue;
    const std::string line = ItemText(hDlg, kFields, at);
    // A line that still reads as the record would print it is skipped, so an untouched field is
    // never parsed back from its display text.
    if (line == ExpertLine(fields[i], *p->lpQLDM)) continue;
    WriteExpertLine(fields[i], line, &edited);
  }
  std::vector<std::string> future;
  const LRESULT lines = SendDlgItemMessageA(hDlg, kFuture, LB_GETCOUNT, 0, 0);
  for (LRESULT at = 0; at < lines; ++at) future.push_back(ItemText(hDlg, kFuture, at));
  ReadFutureLines(future, &edited);
  *p->lpQLDM = edited;
  // The page's own copy of the record, if there is one, gets the same content so that the two do
  // not differ.
  if (p->lpPageQLDM) *p->lpPageQLDM = edited;
}

BOOL Command(HWND hDlg, WPARAM wParam) {
  PROMPT* p = PromptOf(hDlg);
  if (!p) return FALSE;
  switch (LOWORD(wParam)) {
    // The notification code is not checked, so any message from the list, not just a selection
    // change, refreshes the name and value.
    case kFields: Selected(hDlg, p); return TRUE;
    case kSet: SetValue(hDlg, p); return TRUE;
    case kSetByte: SetByte(hDlg); return TRUE;
    // OK is handled here and not listed in kButtons because the lists must be read before the
    // dialog closes.
    case kOk:
      WriteBack(hDlg, p);
      EndDialog(hDlg, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIDEVMODEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{IDCANCEL, -1}, {kCancel, -1}, {0, 0}};
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { Init(d, static_cast<PROMPT*>(s)); }, kButtons,
      Command);
}
