// mfp-faxbook run as a program against a private root: the book it leaves,
// read back through the address book's routines, and its CSV files read
// back by Python's csv module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faxbook/book.h"
#include "faxrec/store.h"
#include "file_test_support.h"
#include "program_run.h"
#include "test_support.h"

namespace {

// Each command runs as a separate process, and the tests check its exit code and output, then load
// the book in the test process from the same root. Within a test, state passes from one run to the
// next only through what is stored under that root, so the order of runs decides which ids are
// handed out. kDir is the Windows path of the book's directory; the byte comparisons reach the
// same place as root_ + "/c/WINDOWS/SYSTEM".
constexpr char kDir[] = "C:\\WINDOWS\\SYSTEM\\";

class MfpFaxbookTest : public mfp::test::RootFixture {
 protected:
  mfp::test::ProgramResult Run(const std::vector<std::string>& args) {
    return mfp::test::RunBuiltProgram(root_, "mfp-faxbook", args);
  }
  // Takes any text, the Python script included, and returns the Linux path. A name used again is
  // written again, as "bad.csv" is in the loop over bad files.
  std::string Csv(const std::string& name, const std::string& text) {
    const std::string path = root_ + "/" + name;
    mfp::test::WriteLinuxFile(path, text);
    return path;
  }
};

TEST_F(MfpFaxbookTest, AddListDeleteAndTheirRefusals) {
  auto r = Run({"add", "--name", "J\xC3\xBCrgen", "--fax", "+49 30 1234", "--company", "Berg, Sons"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The first person in an empty book gets id 0.
  EXPECT_EQ(r.out, "0\n");
  EXPECT_EQ(Run({"add", "--name", "Ann", "--fax", "1"}).code, 0);

  struct Refusal {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Code 1 marks what the book refuses, code 2 a bad command line. The first case needs Ann in the
  // book already, and the listing after the loop shows that no case changed anything.
  const Refusal refusals[] = {
      {{"add", "--name", "Ann", "--fax", "2"}, 1, "already"},
      {{"add", "--name", "Bob"}, 2, "--fax"},
      {{"add", "--name", "Bob", "--fax", "12x"}, 2, "numbers"},
      {{"add", "--name", std::string(33, 'x'), "--fax", "1"}, 2, "32"},
      {{"add", "--name", "\xE4\xB8\xAD", "--fax", "1"}, 2, "Windows-1252"},
      {{"delete", "77"}, 1, "no person"},
      {{"delete", "x"}, 2, "usage"},
  };
  for (const Refusal& f : refusals) {
    r = Run(f.args);
    EXPECT_EQ(r.code, f.code) << f.args[1];
    EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
  }
  r = Run({"list"});
  // Empty fields keep their tabs, so columns stay in place: the department and phone lie empty
  // between "Berg, Sons" and the fax number.
  EXPECT_EQ(r.out, "0\tJ\xC3\xBCrgen\tBerg, Sons\t\t\t+49 30 1234\t\t\n1\tAnn\t\t\t\t1\t\t\n");
  ASSERT_EQ(Run({"delete", "0"}).code, 0);
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  ASSERT_EQ(book.persons.size(), 1u);
  EXPECT_EQ(BOOK_TEXT(book.persons[0], UserName), "Ann");
  // Ids 0 and 1 were given out, and deleting person 0 does not lower the counter.
  EXPECT_EQ(book.counts.MaxUserIndex, 2);
}

TEST_F(MfpFaxbookTest, GroupsTakeMembersWithinTheirBytes) {
  // Persons 0 to 59.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Run({"add", "--name", "P" + std::to_string(i), "--fax", "1"}).code, 0);
  std::vector<std::string> args = {"add-group", "Fifty"};
  // With a separator each, ids 0 to 49 take 10 * 2 + 40 * 3 = 140 characters, well under 199. It
  // is the count of 50 that refuses the next member, not the length.
  for (int i = 0; i < 50; ++i) args.push_back(std::to_string(i));
  auto r = Run(args);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "6000\n");
  args.push_back("50");  // the 51st member
  r = Run(args);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("do not fit"), std::string::npos) << r.err;
  // No person has id 77, since the ids end at 59.
  EXPECT_EQ(Run({"add-group", "Ghosts", "77"}).code, 1);
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  ASSERT_EQ(book.groups.size(), 1u);
  EXPECT_EQ(faxbook::GroupMembers(book.groups[0]).size(), 50u);
  // The book stores the name in brackets, though the command line gave it without them.
  EXPECT_EQ(BOOK_TEXT(book.groups[0], GroupName), "[Fifty]");
  r = Run({"list"});
  EXPECT_NE(r.out.find("6000\t[Fifty]\t0\t1\t"), std::string::npos) << r.out;

  // Ids from 1000 on take five characters each: 40 of them pass the 199.
  const COUNTINFO raised = {1000, 1, 60, 1};
  // Writing the counters directly makes the next person 1000 without adding the hundreds between.
  ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTINFO, &raised, sizeof raised));
  std::vector<std::string> big = {"add-group", "Big"};
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(Run({"add", "--name", "Q" + std::to_string(i), "--fax", "1"}).code, 0);
    // The id is computed, not read from the output, so this relies on ids being given out one
    // after another.
    big.push_back(std::to_string(1000 + i));
  }
  EXPECT_EQ(Run(big).code, 1);
  big.pop_back();
  // 39 * 5 = 195 characters fit where 200 did not. The id is 6001 because the refused groups used
  // none up.
  EXPECT_EQ(Run(big).out, "6001\n");  // 39 fit
}

TEST_F(MfpFaxbookTest, ExportIsReadBackByPythonsCsvModule) {
  // The quotes and the comma force quoting in the CSV, and the ë checks its encoding.
  ASSERT_EQ(Run({"add", "--name", "Zo\xC3\xAB \"Z\"", "--fax", "1", "--address", "1 Main St, Town"}).code, 0);
  // A leading "=" has to come through unchanged.
  ASSERT_EQ(Run({"add", "--name", "=cmd", "--fax", "2", "--email", "a@b.example"}).code, 0);
  const std::string out = root_ + "/out.csv";
  ASSERT_EQ(Run({"export", out}).code, 0);
  const std::string bytes = mfp::test::ReadLinuxFile(out);
  // Checked on the raw bytes, because Python's reader takes other line ends as well.
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  const std::string py = Csv("read.py",
                             "import csv, sys\n"
                             "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                             "for r in rows: print(repr(r))\n");
  const auto r = mfp::test::RunProgram(root_, "/usr/bin/python3", {py, out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "['Name', 'Company Name', 'Department', 'Telephone No.', 'Fax Number', 'E-mail Address', 'Address']\n"
            "['Zo\xC3\xAB \"Z\"', '', '', '', '1', '', '1 Main St, Town']\n"
            "['=cmd', '', '', '', '2', 'a@b.example', '']\n");

  // And the tool reads its own export back into an empty book.
  ASSERT_EQ(Run({"delete", "0"}).code, 0);
  // Both persons must go first, or the import would stop at a name already in the book.
  ASSERT_EQ(Run({"delete", "1"}).code, 0);
  const auto imported = Run({"import", out});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.out, "2 added, 0 replaced, 0 skipped\n");
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  ASSERT_EQ(book.persons.size(), 2u);
  // The ë is the single byte EB in the book, against C3 AB in the CSV file.
  EXPECT_EQ(BOOK_TEXT(book.persons[0], UserName), "Zo\xEB \"Z\"");
  EXPECT_EQ(BOOK_TEXT(book.persons[0], Address), "1 Main St, Town");
}

TEST_F(MfpFaxbookTest, ImportModesAndBadFilesLeaveTheBookAlone) {
  ASSERT_EQ(Run({"add", "--name", "Ann", "--fax", "1"}).code, 0);
  // One row for each outcome: a name already there, a new name, and a number with a letter in it.
  const std::string csv = Csv("in.csv", "Name,Fax Number\nAnn,2\nBob,3\nCy,4x\n");
  // The default stops at Ann, and nothing is written.
  auto r = Run({"import", csv});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("\"Ann\" is in the book already"), std::string::npos) << r.err;
  EXPECT_EQ(faxbook::LoadAddressBook(kDir).persons.size(), 1u);

  r = Run({"import", csv, "--duplicates", "replace"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1 added, 1 replaced, 1 skipped\n");  // Cy's number is refused
  r = Run({"import", csv, "--duplicates", "add"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Ann and Bob from the run before, plus both again.
  EXPECT_EQ(faxbook::LoadAddressBook(kDir).persons.size(), 4u);

  // Comparing whole files also catches a rewrite that keeps the number of persons.
  const std::string before = mfp::test::ReadLinuxFile(root_ + "/c/WINDOWS/SYSTEM/FAXUSER.DAT");
  struct Bad {
    const char* what;
    std::string text;
    const char* says;
  };
  const Bad bad[] = {
      {"an open quote", "Name,Fax Number\n\"Ann,1\n", "line 2: a quoted field is never closed"},
      {"one title", "Name\nAnn\n", "does not name the columns"},
      {"no fax column", "Name,Phone\nAnn,1\n", "no \"Name\" or no \"Fax Number\""},
  };
  for (const Bad& b : bad) {
    r = Run({"import", Csv("bad.csv", b.text)});
    // Code 2, as these files are turned down before the book is loaded.
    EXPECT_EQ(r.code, 2) << b.what;
    EXPECT_NE(r.err.find(b.says), std::string::npos) << b.what << ": " << r.err;
  }
  EXPECT_EQ(mfp::test::ReadLinuxFile(root_ + "/c/WINDOWS/SYSTEM/FAXUSER.DAT"), before);

  // 1500 rows: the import stops at 1000 persons, and writes nothing.
  std::string many = "Name,Fax Number\n";
  // Four persons are in the book already, so 996 of these rows fit before the limit is met.
  for (int i = 0; i < 1500; ++i) many += "N" + std::to_string(i) + ",1\n";
  r = Run({"import", Csv("many.csv", many), "--duplicates", "add"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("1000"), std::string::npos) << r.err;
  EXPECT_EQ(mfp::test::ReadLinuxFile(root_ + "/c/WINDOWS/SYSTEM/FAXUSER.DAT"), before);
}

}  // namespace
