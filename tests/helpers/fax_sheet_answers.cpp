// Answering the destinations sheet in tests.
#include "fax_sheet_answers.h"

#include <cstring>
#include <fstream>

#include "faxrec/records.h"
#include "faxrec/store.h"

namespace mfptest {

// Plays a UI script into each destinations sheet and fills the address book such a script chooses
// from. A window that differs from the last sheet and bears the sheet's caption counts as a new
// one: whileShown_ runs, then the statements are parsed afresh. Later calls for the same window
// continue that script, and false means no step was played.
bool FaxSheetAnswers::NextStep(HWND dialog) {
  if (dialog != sheet_) {
    char caption[64] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    if (std::strcmp(caption, kDestinationSheet) != 0) return false;  // another dialog: its default
    sheet_ = dialog;
    ++sheets_;
    if (!log_.empty()) std::ofstream(log_, std::ios::app) << "sheet " << sheets_ << "\n";
    std::string error;
    if (whileShown_) whileShown_();
    current_ = mfp::UiScript::Parse(statements_, &error);
    if (!current_) error_ = "sheet script: " + error;
  }
  if (!current_) return false;
  const bool played = current_->NextStep(dialog);
  if (!current_->Error().empty() && error_.empty()) error_ = current_->Error();
  return played;
}

std::string ChooseNumbersFromTheBook(const std::vector<std::string>& numbers) {
  std::vector<USERINFO> book(numbers.size());
  std::string script;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const std::string name = "Person " + std::to_string(i);
    std::snprintf(book[i].UserIndex, sizeof book[i].UserIndex, "%d", int(i % 10000));
    std::strncpy(book[i].UserName, name.c_str(), sizeof book[i].UserName - 1);
    // Fax is a field of fixed width: a longer number is cut, and a shorter one keeps the zeros of
    // the fresh record behind it.
    std::memcpy(book[i].Fax, numbers[i].data(), std::min(numbers[i].size(), sizeof book[i].Fax));
    script += "select 3801 \"" + name + "\"\nclick 3802\n";
  }
  WriteRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_USERS, book.data(), sizeof(USERINFO), static_cast<int>(book.size()));
  // Both members hold the number of persons: three numbers give 3, while the indexes run from 0 to
  // 2.
  COUNTINFO count{};
  count.MaxUserIndex = static_cast<SHORT>(book.size());
  count.TotalMember = static_cast<SHORT>(book.size());
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTINFO, &count, sizeof count);
  return script + "click 1\n";
}

}  // namespace mfptest
