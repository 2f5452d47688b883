// Address books and values that are damaged: counts beyond the records, negative
// counts, a short file, fields without their zero. The sheet shows what the
// files hold, never reads past them, and saves what was chosen as it was read.
#include "sheet_test_support.h"

namespace {

using rcpttest::Bytes;
using rcpttest::Group;
using rcpttest::Person;
using rcpttest::SheetRoot;

class AddressBookInputTest : public SheetRoot {
 protected:
  void WriteRaw(const char* name, const std::vector<BYTE>& bytes) {
    std::ofstream(root_ + "/c/WINDOWS/SYSTEM/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Counts(int persons, int groups) {
    COUNTINFO c{};
    c.TotalMember = SHORT(persons);
    c.TotalGroup = SHORT(groups);
    SetValue(FAX_VALUE_COUNTINFO, c);
  }
};

TEST_F(AddressBookInputTest, OnlyTheRecordsTheFilesHoldAreShown) {
  std::vector<BYTE> persons = Bytes(std::vector<USERINFO>{Person(0, "Ann", "0301"), Person(1, "Bea", "0302"),
                                                          Person(2, "Cai", "0303")});
  persons.resize(persons.size() - 100);  // the third person cut off
  WriteRaw(FAX_FILE_USERS, persons);
  struct Case {
    const char* what;
    int persons, groups;
    const char* count;  // rows of the book list
  } cases[] = {
      {"counts beyond the records", 1000, 1000, "3"},  // two persons and the group
      {"negative counts", -5, -1, "0"},
      {"counts below the records", 1, 0, "1"},
      {"counts beyond any book", 32767, 32767, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counts(c.persons, c.groups);
    EXPECT_EQ(RunSheet(std::string("expect-count 3801 ") + c.count + "\nclick 2\n"), 0);
  }
}

TEST_F(AddressBookInputTest, FieldsWithoutTheirZeroAreShownWithinTheirField) {
  USERINFO full{};
  std::memset(&full, 'X', sizeof full);  // every field full, no zero anywhere
  std::memcpy(full.UserIndex, "7\0", 2);
  GROUPINFO group{};
  std::memset(&group, '7', sizeof group);  // a member list of 200 sevens
  std::memcpy(group.GroupName, "[Big]\0", 6);
  ASSERT_TRUE(WriteRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_USERS, &full, sizeof full, 1));
  ASSERT_TRUE(WriteRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_GROUPS, &group, sizeof group, 1));
  Counts(1, 1);
  const std::string name(66, 'X');
  EXPECT_GT(RunSheet("expect-item 3801 1 \"" + name + "\"\n"
                     "select 3801 \"[Big]\"\nclick 3802\nexpect-text 3811 \"0 / 50\"\n"
                     "right-click 3804 \"[Big]\"\nexpect-count 3804 1\n"
                     "select 3801 \"" + name + "\"\nclick 3802\nexpect-text 3811 \"1 / 50\"\nclick 1\n"),
            0);
  // Saved as it was read: the job start takes the fields within their bounds.
  EXPECT_EQ(File(FAX_FILE_DESTINATIONS), Bytes(std::vector<USERINFO>{full}));
}

// "CoverPageUI" missing: Letter portrait and no sender; a paper size of 0
// either way is no paper either.
TEST_F(AddressBookInputTest, ACoverRecordWithoutPaperGetsLetter) {
  for (SHORT length : {SHORT(0), SHORT(2794)}) {
    FAXCOVERPAGEINFO ui{};
    ui.sTargetLength = length;
    SetValue(FAX_VALUE_COVERPAGEUI, ui);
    EXPECT_GT(RunSheet(TypeIn("Zoe", "0301") + "click 1\n"), 0);
    const auto cover = Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT);
    EXPECT_EQ(cover.sTargetWidth, 2159);
    EXPECT_EQ(cover.sTargetLength, 2794);
    EXPECT_EQ(cover.SenderInfo.UserName[0], '\0');
  }
}

}  // namespace
