// The destinations sheet's tests: a root with an address book and the fax
// values a job start leaves, the sheet run through the real recipient thunk
// under a UI script, and the bytes the sheet leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faxrec/records.h"
#include "faxrec/store.h"
#include "test_support.h"
#include "win/files.h"
#include "win/module.h"
#include "win/uiscript.h"
#include "win/windowsx.h"

namespace rcpttest {

// Prepares a small fax installation for each test, runs the sheet in it and reads back what it
// left. The free functions build zero-filled records, and SetUp stores default settings and an
// address book made from them. A test may replace these through SetValue or Book before it calls
// RunSheet, which plays a UI script against the sheet. Afterwards Value, File and Log fetch the
// registry records, files and logs for comparison. Nothing is reset between two runs in one test,
// so the second starts from what the first saved.
inline USERINFO Person(int id, const std::string& name, const std::string& fax, const std::string& company = "") {
  USERINFO u{};
  // Copying one byte less than the field into a zeroed record leaves a closing zero even when the
  // text is too long.
  std::strncpy(u.UserIndex, std::to_string(id).c_str(), sizeof u.UserIndex - 1);
  std::strncpy(u.UserName, name.c_str(), sizeof u.UserName - 1);
  std::strncpy(u.Fax, fax.c_str(), sizeof u.Fax - 1);
  std::strncpy(u.Company, company.c_str(), sizeof u.Company - 1);
  return u;
}

// The stored index is the base plus `number`, which keeps group ids apart from the small person
// ids; `members` lists person ids, each followed by a semicolon.
inline GROUPINFO Group(int number, const std::string& name, const std::string& members) {
  GROUPINFO g{};
  std::strncpy(g.GroupIndex, std::to_string(FAX_GROUP_ID_BASE + number).c_str(), sizeof g.GroupIndex - 1);
  std::strncpy(g.GroupName, name.c_str(), sizeof g.GroupName - 1);
  std::strncpy(g.Selectindex, members.c_str(), sizeof g.Selectindex - 1);
  return g;
}

// A destination entered by hand: unlike Person, it leaves UserIndex empty.
inline USERINFO Typed(const std::string& name, const std::string& fax) {
  USERINFO u{};
  std::strncpy(u.UserName, name.c_str(), sizeof u.UserName - 1);
  std::strncpy(u.Fax, fax.c_str(), sizeof u.Fax - 1);
  return u;
}

// The records' raw memory, unused field bytes included, so a comparison with File covers every
// byte and not just the texts.
template <class T>
std::vector<BYTE> Bytes(const std::vector<T>& records) {
  std::vector<BYTE> out(records.size() * sizeof(T));
  // An empty vector's data() may be null, which memcpy must not be given.
  if (!out.empty()) std::memcpy(out.data(), records.data(), out.size());
  return out;
}

class SheetRoot : public mfp::test::RootFixture {
 protected:
  // Ends in a backslash because file names are appended directly. It names the same folder as
  // root_ + "/c/WINDOWS/SYSTEM".
  static constexpr const char* kSystem = "C:\\WINDOWS\\SYSTEM\\";

  void SetUp() override {
    // Comes first, as the folder below is made under root_; that folder must in turn exist before
    // Book writes its files.
    RootFixture::SetUp();
    std::filesystem::create_directories(root_ + "/c/WINDOWS/SYSTEM");
    DRIVERSETUP setup{};
    std::strcpy(setup.DriverName, "Office Fax");
    std::strcpy(setup.DriverPath, kSystem);
    SetValue(FAX_VALUE_DRIVERPATH, setup);
    // What the user's defaults say (the fax printer's pages): a sender and
    // a landscape A4 paper.
    FAXCOVERPAGEINFO ui{};
    // Tenths of a millimetre: 297 mm wide and 210 mm long.
    ui.sTargetWidth = 2970;
    ui.sTargetLength = 2100;
    ui.SenderInfo = Person(0, "Sam Sender", "0300 1");
    SetValue(FAX_VALUE_COVERPAGEUI, ui);
    // What the job start left: the document's orientation and the cover
    // style of the last job.
    FAXCOVERPAGEINFO pout{};
    pout.sOrientation = 2;
    pout.sCOVERPAGESTYLE = 3;
    SetValue(FAX_VALUE_COVERPAGEPOUT, pout);
    SetValue(FAX_VALUE_COUNTPOUT, COUNTINFO{});
    // Ids equal positions here, so "1;2;3;" makes Bea, Cai and Dov the group's members and leaves
    // Ann and Eve outside it.
    Book({Person(0, "Ann", "0301", "Acme"), Person(1, "Bea", "0302", "Bolt"), Person(2, "Cai", "0303"),
          Person(3, "Dov", "0304"), Person(4, "Eve", "0305")},
         {Group(0, "[Sales]", "1;2;3;")});
  }

  template <class T>
  static void SetValue(const char* name, const T& value) {
    // A failed ASSERT leaves only this function; the calling test carries on, marked as failed.
    ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, &value, sizeof value));
  }
  template <class T>
  static T Value(const char* name) {
    T value{};
    void* block = GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, sizeof(T));
    std::memcpy(&value, block, sizeof(T));
    // The block belongs to the caller, so it is released once its bytes are in `value`.
    GlobalFreePtr(block);
    return value;
  }

  // The address book, with "CountInfo" counting it.
  void Book(const std::vector<USERINFO>& persons, const std::vector<GROUPINFO>& groups) {
    persons_ = persons;
    ASSERT_TRUE(WriteRecordFile((std::string(kSystem) + FAX_FILE_USERS).c_str(), persons.data(), sizeof(USERINFO),
                                int(persons.size())));
    ASSERT_TRUE(WriteRecordFile((std::string(kSystem) + FAX_FILE_GROUPS).c_str(), groups.data(), sizeof(GROUPINFO),
                                int(groups.size())));
    COUNTINFO count{};
    // The number of persons, which is one above the highest id when ids count from 0: the five
    // default persons give 5.
    count.MaxUserIndex = SHORT(persons.size());
    count.MaxGroupIndex = SHORT(groups.size());
    count.TotalMember = SHORT(persons.size());
    count.TotalGroup = SHORT(groups.size());
    SetValue(FAX_VALUE_COUNTINFO, count);
  }

  // Runs the sheet as the fax job start does, through rcptthunk16, under
  // the script; answers what GETRECIVERINFO16 answered.
  LONG RunSheet(const std::string& script, std::string* scriptError = nullptr) {
    std::string error;
    // The script is put inside the sheet's dialog, so callers begin with statements for its
    // controls and name a dialog only when another one opens.
    std::unique_ptr<mfp::UiScript> s = mfp::UiScript::Parse("dialog \"Destination Settings\"\n" + script, &error);
    EXPECT_NE(s, nullptr) << error;
    // ASSERT cannot be used in a function that returns a value. -100 marks a run that never
    // reached the sheet, apart from its own positive, 0 and -1 results.
    if (!s) return -100;
    s->SetPictureFolder(PictureFolder());
    HMODULE thunk = LoadLibraryA("rcptthunk16.DLL");
    EXPECT_NE(thunk, nullptr) << mfp::LastModuleLoadError();
    if (!thunk) return -100;
    // The entry is looked up by ordinal 3, not by name.
    auto proc = reinterpret_cast<LONG (*)(void)>(GetProcAddress(thunk, MAKEINTRESOURCE(3)));
    EXPECT_NE(proc, nullptr);
    mfp::DialogDriver* before = mfp::SetDialogDriver(s.get());
    const LONG result = proc ? proc() : -100;
    // The earlier driver is put back before `s` is destroyed, so no pointer to a dead script stays
    // installed.
    mfp::SetDialogDriver(before);
    FreeLibrary(thunk);
    // A caller that passes `scriptError` expects to examine the failure itself; otherwise any
    // script error fails the test here.
    if (scriptError) *scriptError = s->Error();
    else EXPECT_EQ(s->Error(), "") << script;
    return result;
  }

  static std::string PictureFolder() {
    const char* dir = getenv("MFP_TEST_PICTURES");
    return dir ? dir : "";
  }

  std::vector<BYTE> File(const char* name) const {
    // A file that does not exist gives an empty vector, the same as an empty file.
    std::ifstream in(root_ + "/c/WINDOWS/SYSTEM/" + name, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string Log(const char* name) const {
    std::ifstream in(root_ + "/run/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Statements that type in a destination and add it.
  static std::string TypeIn(const std::string& name, const std::string& fax) {
    // Both edits are filled before the click that adds them. The closing line break lets further
    // statements be appended, as in TypeIn("Zoe", "0301") + "click 1\n".
    return "set 3806 \"" + name + "\"\nset 3808 \"" + fax + "\"\nclick 3802\n";
  }

  std::vector<USERINFO> persons_;
};

}  // namespace rcpttest
