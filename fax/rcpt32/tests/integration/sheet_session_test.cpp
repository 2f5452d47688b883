// Scripted sessions of the destinations sheet through the recipient thunk:
// the bytes of "CountPout", "CoverPagePout" and rcptdlg32.DAT after typed
// entries, a group with a member removed, the limit of 50, Cancel, an empty
// list, and a second job with fewer destinations.
#include "sheet_test_support.h"

namespace {

using rcpttest::Bytes;
using rcpttest::Person;
using rcpttest::SheetRoot;
using rcpttest::Typed;

class SheetSessionTest : public SheetRoot {
 protected:
  // "CoverPagePout" as the sheet saves it from what SetUp stored: the job's
  // orientation and style, the sender of "CoverPageUI", its paper as width
  // (the shorter side) and length, and the image defaults.
  FAXCOVERPAGEINFO ExpectedCover() const {
    FAXCOVERPAGEINFO c{};
    c.sOrientation = 2;
    c.sCOVERPAGESTYLE = 3;
    c.sTargetWidth = 2100;
    c.sTargetLength = 2970;
    c.sCOVERPAGEIMAGEZOOM = 100;
    c.sCOVERPAGEIMAGEX = 50;
    c.sCOVERPAGEIMAGEY = 50;
    c.SenderInfo = Person(0, "Sam Sender", "0300 1");
    return c;
  }
  COUNTINFO ExpectedCount(int destinations) const {
    COUNTINFO c{};
    c.MaxUserIndex = 5;
    c.MaxGroupIndex = 1;
    c.TotalMember = SHORT(destinations);
    c.TotalGroup = 1;
    return c;
  }
  void ExpectSaved(const std::vector<USERINFO>& destinations) {
    EXPECT_EQ(File(FAX_FILE_DESTINATIONS), Bytes(destinations));
    const COUNTINFO count = Value<COUNTINFO>(FAX_VALUE_COUNTPOUT), want = ExpectedCount(int(destinations.size()));
    EXPECT_EQ(std::memcmp(&count, &want, sizeof count), 0) << "CountPout: " << count.TotalMember;
    // The settings as read; the rectangles are the preview's once the Cover
    // Sheet page was shown.
    const FAXCOVERPAGEINFO cover = Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT), expected = ExpectedCover();
    EXPECT_EQ(std::memcmp(&cover, &expected, offsetof(FAXCOVERPAGEINFO, rectCOVERPAGE_left)), 0) << "CoverPagePout";
  }
};

TEST_F(SheetSessionTest, TypedEntriesAreSavedWithTheCoverSettingsAndTheCount) {
  EXPECT_GT(RunSheet(TypeIn("Zoe", "030 999") + TypeIn("Yan", "+49 30 1") + "expect-text 3811 \"2 / 50\"\n" +
                     "expect-text 3806 \"\"\nclick 1\n"),
            0);
  ExpectSaved({Typed("Zoe", "030 999"), Typed("Yan", "+49 30 1")});
}

TEST_F(SheetSessionTest, AGroupExpandedWithOneMemberRemovedLeavesTheOthers) {
  const std::string script =
      "select 3801 \"[Sales]\"\nclick 3802\n"
      "expect-text 3811 \"3 / 50\"\n"
      "right-click 3804 \"[Sales]\"\n"  // the members under their group
      "expect-count 3804 4\n"
      "expect-item 3804 0 \"[Sales]\"\nexpect-item 3804 1 \"Bea\"\nexpect-item 3804 3 \"Dov\"\n"
      "select 3804 \"Cai\"\nclick 3803\n"
      "expect-count 3804 3\n"
      "expect-text 3811 \"2 / 50\"\n"
      "picture \"destinations-group.png\"\n"
      "click 1\n";
  EXPECT_GT(RunSheet(script), 0);
  ExpectSaved({persons_[1], persons_[3]});

  // Taking the group back and choosing it again brings the member back.
  EXPECT_GT(RunSheet("select 3801 \"[Sales]\"\nclick 3802\nright-click 3804 \"[Sales]\"\n"
                     "select 3804 \"Cai\"\nclick 3803\nexpect-text 3811 \"2 / 50\"\n"
                     "select 3804 \"[Sales]\"\nclick 3803\nexpect-text 3811 \"0 / 50\"\n"
                     "select 3801 \"[Sales]\"\nclick 3802\nexpect-text 3811 \"3 / 50\"\nclick 1\n"),
            0);
  ExpectSaved({persons_[1], persons_[2], persons_[3]});
}

TEST_F(SheetSessionTest, PersonsChosenComeFirstThenTypedEntriesThenGroupMembersEachOnce) {
  // Bea is chosen herself and is a member of the group: counted and saved once.
  EXPECT_GT(RunSheet("select 3801 \"Eve\"\nclick 3802\nselect 3801 \"Bea\"\nclick 3802\n" + TypeIn("Zoe", "0399") +
                     "select 3801 \"[Sales]\"\nclick 3802\n"
                     "expect-text 3811 \"5 / 50\"\n"
                     // groups, then typed entries, then persons, each kind by name
                     "expect-item 3804 0 \"[Sales]\"\nexpect-item 3804 1 \"Zoe\"\nexpect-item 3804 2 \"Bea\"\n"
                     "expect-item 3804 3 \"Eve\"\n"
                     "click-column 3804 0\n"  // descending: the kinds keep their places
                     "expect-item 3804 0 \"[Sales]\"\nexpect-item 3804 1 \"Zoe\"\nexpect-item 3804 2 \"Eve\"\n"
                     "click 1\n"),
            0);
  ExpectSaved({persons_[4], persons_[1], Typed("Zoe", "0399"), persons_[2], persons_[3]});
}

TEST_F(SheetSessionTest, FiftyDestinationsAtMostWithTheCountShown) {
  std::string script;
  std::vector<USERINFO> typed;
  for (int i = 0; i < 48; ++i) {
    const std::string name = "T" + std::to_string(100 + i), fax = "0" + std::to_string(500 + i);
    script += TypeIn(name, fax);
    typed.push_back(Typed(name, fax));
  }
  script += "select 3801 \"Ann\"\nclick 3802\nexpect-text 3811 \"49 / 50\"\n";
  // A group of three would make 52: refused, and it stays in the book.
  script += "select 3801 \"[Sales]\"\nclick 3802\nexpect-text 3811 \"49 / 50\"\nexpect-count 3801 5\n";
  script += "select 3801 \"Eve\"\nclick 3802\nexpect-text 3811 \"50 / 50\"\n";
  script += "select 3801 \"Bea\"\nexpect-disabled 3802\n"
            "set 3806 \"One\"\nset 3808 \"0777\"\nexpect-disabled 3802\npicture \"destinations-fifty.png\"\nclick 1\n";
  EXPECT_GT(RunSheet(script), 0);
  EXPECT_NE(Log("messagebox.log").find("Maximum 50 members can be selected at one time."), std::string::npos)
      << Log("messagebox.log");
  std::vector<USERINFO> saved = {persons_[0], persons_[4]};
  saved.insert(saved.end(), typed.begin(), typed.end());
  ExpectSaved(saved);
}

TEST_F(SheetSessionTest, CancelWritesNothingAndAnEmptyListIsRefused) {
  USERINFO old = Typed("Old", "0100");
  ASSERT_TRUE(WriteRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_DESTINATIONS, &old, sizeof old, 1));
  const FAXCOVERPAGEINFO coverBefore = Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT);
  EXPECT_EQ(RunSheet(TypeIn("Zoe", "0301") + "page 1\nclick 2\n"), 0);
  EXPECT_EQ(File(FAX_FILE_DESTINATIONS), Bytes(std::vector<USERINFO>{old}));
  EXPECT_EQ(Value<COUNTINFO>(FAX_VALUE_COUNTPOUT).TotalMember, 0);
  const FAXCOVERPAGEINFO coverAfter = Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT);
  EXPECT_EQ(std::memcmp(&coverBefore, &coverAfter, sizeof coverAfter), 0);

  // OK without a destination: refused, the sheet stays; then cancelled.
  EXPECT_EQ(RunSheet("click 1\nexpect-enabled 3806\nclick 2\n"), 0);
  EXPECT_NE(Log("messagebox.log").find("Please specify recipient users from [Address Book]."), std::string::npos);
  EXPECT_EQ(Value<COUNTINFO>(FAX_VALUE_COUNTPOUT).TotalMember, 0);
}

TEST_F(SheetSessionTest, FiveDestinationsThenTwoLeaveExactlyTwo) {
  std::string five;
  for (int i = 0; i < 5; ++i) five += TypeIn("N" + std::to_string(i), "030" + std::to_string(i));
  EXPECT_GT(RunSheet(five + "click 1\n"), 0);
  EXPECT_EQ(File(FAX_FILE_DESTINATIONS).size(), 5 * sizeof(USERINFO));
  EXPECT_GT(RunSheet(TypeIn("A", "01") + TypeIn("B", "02") + "click 1\n"), 0);
  ExpectSaved({Typed("A", "01"), Typed("B", "02")});
}

TEST_F(SheetSessionTest, OkAfterVisitingBothPagesSavesOnce) {
  EXPECT_GT(RunSheet(TypeIn("Zoe", "0301") + "page 1\npage 0\nclick 1\n"), 0);
  ExpectSaved({Typed("Zoe", "0301")});
  const FAXCOVERPAGEINFO cover = Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT);
  EXPECT_GT(cover.rectCOVERPAGE_right, cover.rectCOVERPAGE_left);  // the preview was drawn
}

// A half-typed entry is refused with the message naming what is missing; a
// typed entry taken back returns to the edits; the fax field keeps only
// dial characters.
TEST_F(SheetSessionTest, TypedEntriesAreCheckedAndCanBeCorrected) {
  EXPECT_GT(RunSheet("set 3806 \"Zoe\"\nclick 3802\nexpect-count 3804 0\n"
                     "set 3806 \"\"\nset 3808 \"0301\"\nclick 3802\nexpect-count 3804 0\n"
                     "set 3806 \"Zoe\"\nset 3808 \"03-01 x9#\"\nexpect-text 3808 \"03-01 9#\"\nclick 3802\n"
                     "select 3804 \"Zoe\"\nclick 3803\nexpect-text 3806 \"Zoe\"\nexpect-text 3808 \"03-01 9#\"\n"
                     "set 3808 \"0302\"\nclick 3802\n"
                     // typing stops at 32 characters in either field
                     "type 3806 \"" + std::string(40, 'n') + "\"\nexpect-text 3806 \"" + std::string(32, 'n') + "\"\n"
                     "type 3808 \"" + std::string(64, '7') + "\"\nexpect-text 3808 \"" + std::string(32, '7') + "\"\n"
                     "set 3806 \"\"\nset 3808 \"\"\nclick 1\n"),
            0);
  const std::string boxes = Log("messagebox.log");
  EXPECT_NE(boxes.find("Please enter [Fax Number]."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Please enter [Name]."), std::string::npos) << boxes;
  ExpectSaved({Typed("Zoe", "0302")});
}

// A double click moves a row across: from the book it adds, from the
// destinations it removes; a right click on a person changes nothing.
TEST_F(SheetSessionTest, DoubleClicksAddAndRemove) {
  EXPECT_GT(RunSheet("double-click 3801 \"Dov\"\ndouble-click 3801 \"Ann\"\nexpect-count 3804 2\n"
                     "double-click 3804 \"Dov\"\nexpect-count 3804 1\nexpect-count 3801 5\n"
                     "right-click 3804 \"Ann\"\nexpect-count 3804 1\nexpect-text 3811 \"1 / 50\"\nclick 1\n"),
            0);
  ExpectSaved({persons_[0]});
}

TEST_F(SheetSessionTest, HelpIsAskedForOnTheFaxHelpFile) {
  EXPECT_EQ(RunSheet("click 9\nclick 2\n"), 0);
  const std::string help = Log("winhelp.log");
  EXPECT_NE(help.find("FAXML.HLP"), std::string::npos) << help;
  EXPECT_NE(help.find("501"), std::string::npos) << help;
}

}  // namespace
