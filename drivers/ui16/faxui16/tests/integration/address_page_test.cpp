// The address book page of the settings sheet, played by UI scripts: add,
// edit and delete persons, a group of 50, Apply, and the files, counters
// and cover-page settings it leaves; Cancel; import with the duplicate
// dialog and export read back by Python's csv module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "book_fixture.h"
#include "sheet_fixture.h"
#include "faxbook/book.h"
#include "faxrec/store.h"
#include "file_test_support.h"
#include "program_run.h"
#include "sheet.h"
#include "win/uiscript.h"
#include "win/windowsx.h"

namespace {

using booktest::kDir;
using sheettest::kPrinter;
const std::string kSheet = std::string("dialog \"") + sheettest::kCaption + "\"\n";

class AddressPageTest : public sheettest::SheetFixture {
 protected:

  // Persons P0 to P<n-1> (ids 0 to n-1), [Sales] = P0, P1 and [Support] =
  // P0, P2.
  void StoreBook(int persons) {
    faxbook::AddressBook book;
    for (int i = 0; i < persons; ++i) {
      USERINFO p{};
      faxbook::SetText(p.UserName, 66, "P" + std::to_string(i));
      faxbook::SetText(p.Fax, 66, std::to_string(1000 + i));
      faxbook::AddPerson(book, p);
    }
    faxbook::AddGroup(book, "Sales", {0, 1});
    faxbook::AddGroup(book, "Support", {0, 2});
    std::string error;
    ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error)) << error;
  }

  // The module's own sheet with the script; GUIPROMPT's answer.
  LONG Run(const std::string& text) {
    std::string error;
    script_ = mfp::UiScript::Parse(text, &error);
    EXPECT_NE(script_, nullptr) << error;
    if (!script_) return -1;
    if (const char* pictures = std::getenv("MFP_TEST_PICTURES")) script_->SetPictureFolder(pictures);
    mfp::SetDialogDriver(script_.get());
    QLDEVMODE defaults = Defaults(kPrinter);
    auto* r = static_cast<QLDEVMODE*>(GlobalAllocPtr(GHND, sizeof(QLDEVMODE)));
    std::memcpy(r, &defaults, sizeof *r);
    const LONG shown = GUIPROMPT(nullptr, r, &r->gui, nullptr, 0, 1, DM_UPDATE);
    GUICLEANUPPROMPT(r, &r->gui);
    EXPECT_EQ(script_->Error(), "");
    return shown;
  }

  std::string File(const char* name) { return mfp::test::ReadLinuxFile(root_ + "/c/WINDOWS/SYSTEM/" + name); }
  std::string Log() { return mfp::test::ReadLinuxFile(root_ + "/run/messagebox.log"); }
  COUNTINFO Counts() { return booktest::StoredValue<COUNTINFO>(FAX_VALUE_COUNTINFO); }
  FAXCOVERPAGEINFO Cover() { return booktest::StoredValue<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEUI); }

  std::unique_ptr<mfp::UiScript> script_;
};

TEST_F(AddressPageTest, ASessionOfEditsIsWrittenAtApplyWithTheOtherPages) {
  StoreBook(52);
  std::string script = kSheet +
                       "page 1\nset 3151 \"Anna Sender\"\n"  // the sender page changes too
                       "page 2\nexpect-count 3204 54\npicture \"address-book.png\"\n"
                       // A new person; a letter typed into the fax number goes again.
                       "click 3205\ndialog 3301\n"
                       "set 3304 \"Zed New\"\nset 3306 \"Acme\"\nset 3312 \"555 1x23\"\nexpect-text 3312 \"555 123\"\n"
                       "picture \"person.png\"\nclick 3002\n"
                       // Persons only: 53 rows; P1 edited (its name fixed).
                       "select 3203 \"User\"\nexpect-count 3204 53\nselect 3204 \"P1\"\nclick 3208\n"
                       "dialog 3301\nexpect-disabled 3304\nexpect-text 3304 \"P1\"\nset 3306 \"Berg\"\nclick 3002\n"
                       // P0 is in both groups: the question lists them; OK deletes.
                       "select 3204 \"P0\"\nclick 3209\nexpect-count 3204 52\n"
                       // A group of 50.
                       "select 3203 \"All\"\nclick 3207\ndialog 3401\nset 3404 \"Fifty\"\n";
  for (int i = 0; i < 50; ++i) script += "click 3407\n";
  script += "expect-count 3410 50\nexpect-disabled 3407\npicture \"group.png\"\nclick 3002\n"
            "expect-count 3204 55\nclick OK\n";
  EXPECT_EQ(Run(script), 1);  // committed

  // The files hold exactly the persons and groups of the session.
  const std::string users = File(FAX_FILE_USERS), groups = File(FAX_FILE_GROUPS);
  ASSERT_EQ(users.size(), 52 * sizeof(USERINFO));
  ASSERT_EQ(groups.size(), 3 * sizeof(GROUPINFO));
  const COUNTINFO c = Counts();
  EXPECT_EQ(c.MaxUserIndex, 53);
  EXPECT_EQ(c.MaxGroupIndex, 3);
  EXPECT_EQ(c.TotalMember, 52);
  EXPECT_EQ(c.TotalGroup, 3);

  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  EXPECT_EQ(faxbook::FindPerson(book, 0), -1);  // P0 deleted
  const USERINFO& p1 = book.persons[size_t(faxbook::FindPerson(book, 1))];
  EXPECT_EQ(BOOK_TEXT(p1, UserName), "P1");
  EXPECT_EQ(BOOK_TEXT(p1, Company), "Berg");
  const USERINFO& added = book.persons.back();
  EXPECT_EQ(BOOK_TEXT(added, UserIndex), "52");
  EXPECT_EQ(BOOK_TEXT(added, Company), "Acme");
  EXPECT_EQ(BOOK_TEXT(added, Fax), "555 123");
  const GROUPINFO& fifty = book.groups[2];
  EXPECT_EQ(BOOK_TEXT(fifty, GroupName), "[Fifty]");
  EXPECT_EQ(BOOK_TEXT(fifty, GroupIndex), "6002");
  const std::vector<int> members = faxbook::GroupMembers(fifty);
  EXPECT_EQ(members.size(), 50u);
  EXPECT_EQ(std::set<int>(members.begin(), members.end()).size(), 50u);
  for (int id : members) EXPECT_GE(faxbook::FindPerson(book, id), 0) << id;

  // The delete question named both groups before asking.
  EXPECT_NE(Log().find("This has linked information with some groups.\\n[Sales]\\n[Support]\\nDo you want to delete?"),
            std::string::npos)
      << Log();
  // The sender page's change was committed by the address book's apply.
  EXPECT_STREQ(Cover().SenderInfo.UserName, "Anna Sender");
}

TEST_F(AddressPageTest, ButtonsFollowTheLimitsAndColumnsSortBothWays) {
  // 1000 persons and no group: no more persons, but a group may be added.
  faxbook::AddressBook book;
  for (int i = 0; i < 1000; ++i) {
    USERINFO p{};
    faxbook::SetText(p.UserName, 66, "P" + std::to_string(i));
    faxbook::SetText(p.Fax, 66, "1");
    faxbook::AddPerson(book, p);
  }
  std::string error;
  ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error)) << error;
  EXPECT_EQ(Run(kSheet +
                "page 2\nexpect-disabled 3205\nexpect-disabled 3210\nexpect-enabled 3207\nexpect-enabled 3211\n"
                "select 3203 \"Group\"\nexpect-count 3204 0\nexpect-disabled 3208\nexpect-disabled 3209\n"
                "select 3203 \"All\"\nexpect-item 3204 0 \"P0\"\nclick-column 3204 0\nexpect-item 3204 0 \"P999\"\n"
                "click-column 3204 0\nexpect-item 3204 0 \"P0\"\nclick CANCEL\n"),
            2);
}

TEST_F(AddressPageTest, CancelDiscardsEveryChange) {
  StoreBook(3);
  const std::string before = File(FAX_FILE_USERS);
  EXPECT_EQ(Run(kSheet + "page 2\nclick 3205\ndialog 3301\nset 3304 \"X\"\nset 3312 \"1\"\nclick 3002\n"
                         "expect-count 3204 6\nclick CANCEL\n"),
            2);
  EXPECT_EQ(File(FAX_FILE_USERS), before);
  EXPECT_EQ(Counts().TotalMember, 3);
}

TEST_F(AddressPageTest, ABookThatCannotBeWrittenKeepsTheSheetOpen) {
  StoreBook(3);
  const std::string before = File(FAX_FILE_USERS);
  // The groups file's name is taken by a folder (the page says the groups
  // are missing): Apply fails, says so, and the sheet stays open with the
  // book in memory; Cancel then ends it.
  std::remove((root_ + "/c/WINDOWS/SYSTEM/" FAX_FILE_GROUPS).c_str());
  mfp::MakeDirs(root_ + "/c/WINDOWS/SYSTEM/" FAX_FILE_GROUPS "/x");
  EXPECT_EQ(Run(kSheet + "page 2\nselect 3204 \"P1\"\nclick 3209\nexpect-count 3204 2\nclick OK\nexpect-count 3204 2\nclick CANCEL\n"), 2);
  EXPECT_NE(Log().find("The groups file holds 0 of the 2 groups counted."), std::string::npos) << Log();
  EXPECT_NE(Log().find("could not be written"), std::string::npos) << Log();
  EXPECT_EQ(Counts().TotalMember, 3);
  EXPECT_EQ(File(FAX_FILE_USERS), before);  // the persons file is not replaced alone
}

TEST_F(AddressPageTest, ThePersonDialogRefusesWhatIsMissingAndAsksAboutADuplicateName) {
  StoreBook(3);
  // Name missing, then fax missing, then a duplicate name: No keeps the
  // dialog open, Yes adds a second P2.
  mfp::SetMessageBoxAnswers("OK,OK,NO,YES");
  EXPECT_EQ(Run(kSheet + "page 2\nclick 3205\ndialog 3301\nclick 3002\nset 3304 \"P2\"\nclick 3002\n"
                         "set 3312 \"9\"\nclick 3002\nclick 3002\nclick OK\n"),
            1);
  const std::string log = Log();
  EXPECT_NE(log.find("Please enter [Name]."), std::string::npos) << log;
  EXPECT_NE(log.find("Please enter [Fax Number]."), std::string::npos) << log;
  EXPECT_NE(log.find("This user already exists in Address Book.\\nDo you want to add this user anyway?"),
            std::string::npos)
      << log;
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  ASSERT_EQ(book.persons.size(), 4u);
  EXPECT_EQ(BOOK_TEXT(book.persons[3], UserName), "P2");
  EXPECT_EQ(BOOK_TEXT(book.persons[3], UserIndex), "3");
}

TEST_F(AddressPageTest, ImportWithTheDuplicateDialogThenExportReadBackByPython) {
  StoreBook(2);
  mfp::test::WriteLinuxFile(root_ + "/c/BOOK.CSV",
                            "Name,Fax Number,Address\r\n"
                            "P1,777,\"1 Main St, \"\"Old\"\" Town\"\r\n"
                            "J\xC3\xBCrgen,888,K\xC3\xB6ln\r\n");
  const std::string script = kSheet +
                             "page 2\nclick 3210\ndialog \"Open\"\nset 1152 \"C:\\\\BOOK.CSV\"\nclick OK\n"
                             "dialog 3850\nselect 3851 \"Name\"\nselect 3853 \"Fax Number\"\nselect 3855 \"Address\"\n"
                             "picture \"import-map.png\"\nclick 3002\n"
                             "dialog 3870\nexpect-text 3880 \"P1\"\nexpect-text 3889 \"777\"\n"
                             "picture \"import-duplicate.png\"\nclick 3874\n"
                             "expect-count 3204 5\n"
                             "click 3211\ndialog \"Save As\"\nset 1152 \"C:\\\\OUT.CSV\"\nclick OK\nclick OK\n";
  EXPECT_EQ(Run(script), 1);
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  ASSERT_EQ(book.persons.size(), 3u);
  EXPECT_EQ(BOOK_TEXT(book.persons[1], Fax), "777");  // P1 replaced
  EXPECT_EQ(BOOK_TEXT(book.persons[1], Address), "1 Main St, \"Old\" Town");
  EXPECT_EQ(BOOK_TEXT(book.persons[2], UserName), "J\xFCrgen");

  // Python's csv module reads the export back, field by field.
  const std::string out = root_ + "/c/OUT.CSV";
  const std::string py = root_ + "/read.py";
  mfp::test::WriteLinuxFile(py,
                            "import csv, sys\n"
                            "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                            "print('|'.join(rows[0]))\n"
                            "for r in rows[1:]: print(len(r), r[0], r[4], r[6], sep='|')\n");
  const mfp::test::ProgramResult r = mfp::test::RunProgram(root_, "/usr/bin/python3", {py, out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Name|Company Name|Department|Telephone No.|Fax Number|E-mail Address|Address\n"
            "7|P0|1000|\n"
            "7|P1|777|1 Main St, \"Old\" Town\n"
            "7|J\xC3\xBCrgen|888|K\xC3\xB6ln\n");
}

TEST_F(AddressPageTest, AFileThatCannotBeImportedIsRefusedBeforeTheMapping) {
  StoreBook(2);
  mfp::test::WriteLinuxFile(root_ + "/c/OPEN.CSV", "Name,Fax Number\r\n\"Ann,1\r\n");
  mfp::test::WriteLinuxFile(root_ + "/c/ONE.CSV", "Name\r\nAnn\r\n");
  std::string script = kSheet + "page 2\n";
  for (const char* file : {"OPEN", "ONE"})
    script += std::string("click 3210\ndialog \"Open\"\nset 1152 \"C:\\\\") + file + ".CSV\"\nclick OK\n";
  EXPECT_EQ(Run(script + "expect-count 3204 4\nclick OK\n"), 2);  // nothing changed
  EXPECT_NE(Log().find("Format error on imported file.\\nline 2: a quoted field is never closed"), std::string::npos)
      << Log();
  EXPECT_NE(Log().find("text=\"Format error on imported file.\""), std::string::npos) << Log();
  EXPECT_EQ(faxbook::LoadAddressBook(kDir).persons.size(), 2u);
}

}  // namespace
