// The sender page (template 3150, page index 2, help context 200): the
// seven sender fields of the cover page, edited in the working copy's
// cover-page block (numbers and e-mail through their input filters) and
// copied into the caller's at apply.
#include <cstring>

#include "faxbook/ui.h"
#include "sheet.h"
#include "win/strings.h"

namespace {

struct SenderField {
  int id;
  size_t offset;  // inside USERINFO
};
#define FIELD(id, name) {id, offsetof(USERINFO, name)}
constexpr SenderField kFields[] = {
    FIELD(3151, UserName), FIELD(3152, Company), FIELD(3153, Department), FIELD(3154, Phone),
    FIELD(3155, Fax),      FIELD(3156, Email),   FIELD(3157, Address),
};
#undef FIELD
constexpr size_t kFieldSize = sizeof(USERINFO::UserName);
enum : int { kPhone = 3154, kFax = 3155, kEmail = 3156 };

char* FieldOf(FAXCOVERPAGEINFO* cover, const SenderField& f) {
  return reinterpret_cast<char*>(&cover->SenderInfo) + f.offset;
}

// Whether the working sender differs from the caller's.
bool SenderChanged(FAXCOVERPAGEINFO* working, FAXCOVERPAGEINFO* caller) {
  for (const SenderField& f : kFields)
    if (strncmp(FieldOf(working, f), FieldOf(caller, f), kFieldSize) != 0) return true;
  return false;
}

void Init(HWND hDlg, PROMPT* p) {
  FAXCOVERPAGEINFO* working = CoverPageOf(p->ZRB_lpGuiInfo);
  for (const SenderField& f : kFields) {
    SendDlgItemMessageA(hDlg, f.id, EM_LIMITTEXT, FAX_TEXT_LIMIT, 0);
    if (!working) continue;
    char text[kFieldSize + 1] = {};
    std::memcpy(text, FieldOf(working, f), kFieldSize);
    SetDlgItemTextA(hDlg, f.id, text);
  }
}

// A field was edited: its text goes into the working copy, and the page
// tells the sheet whether it now differs from the caller's. Numbers and the
// e-mail address are filtered first; a filter that removed a character
// changed the field again, and that change copies the cleaned text.
void Edited(HWND hDlg, PROMPT* p, int id) {
  FAXCOVERPAGEINFO* working = CoverPageOf(p->ZRB_lpGuiInfo);
  FAXCOVERPAGEINFO* caller = CoverPageOf(p->lpGuiInfo);
  if (!working || !caller) return;
  if ((id == kPhone || id == kFax) && !faxbook::CheckTelNumber(hDlg, id)) return;
  if (id == kEmail && !faxbook::CheckEmailAddr(hDlg, id)) return;
  for (const SenderField& f : kFields) {
    if (f.id != id) continue;
    char* field = FieldOf(working, f);
    std::memset(field, 0, kFieldSize);
    GetDlgItemTextA(hDlg, id, field, int(kFieldSize));
  }
  MarkPage(hDlg, p, PAGE_SENDER, SenderChanged(working, caller));
}

void Apply(PROMPT* p) {
  FAXCOVERPAGEINFO* working = CoverPageOf(p->ZRB_lpGuiInfo);
  FAXCOVERPAGEINFO* caller = CoverPageOf(p->lpGuiInfo);
  if (!p->bChanged[PAGE_SENDER] || !working || !caller) return;
  for (const SenderField& f : kFields) std::memcpy(FieldOf(caller, f), FieldOf(working, f), kFieldSize);
  SetResult(p, PAGE_SENDER);
}

}  // namespace

extern "C" INT_PTR CALLBACK ZRB_GUISENDERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_SENDER, HELP_SENDER);
  PROMPT* p = PromptOf(hDlg);
  if (!p) return answer;
  if (message == WM_INITDIALOG) Init(hDlg, p);
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) Edited(hDlg, p, LOWORD(wParam));
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    Apply(p);
    return TRUE;
  }
  return answer;
}
