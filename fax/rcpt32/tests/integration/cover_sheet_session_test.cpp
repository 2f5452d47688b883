// Scripted sessions of the Cover Sheet page and the Sender Information
// dialog through the recipient thunk: which controls a style enables, the
// number edits and spins, the subject a ticked box needs, the image chosen
// in the open dialog and dragged in the preview, the sender edited or left,
// and the "CoverPagePout" bytes after OK; pictures of the preview.
#include <fstream>

#include "sheet_test_support.h"

namespace {

using rcpttest::Person;
using rcpttest::SheetRoot;

// A 24-bit bitmap file of w x h pixels: a dark frame around a light
// diagonal pattern.
std::string BitmapFile(int w, int h) {
  const int stride = (w * 3 + 3) / 4 * 4;
  const uint32_t image = uint32_t(stride * h), size = 54 + image;
  std::string out(size, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
      const bool stripe = ((x + y) / 16) % 2 == 0;
      const size_t at = 54 + size_t(y) * stride + size_t(x) * 3;
      out[at] = char(edge ? 40 : stripe ? 230 : 120);       // blue
      out[at + 1] = char(edge ? 40 : stripe ? 160 : 60);    // green
      out[at + 2] = char(edge ? 160 : stripe ? 60 : 200);   // red
    }
  return out;
}

class CoverSheetSessionTest : public SheetRoot {
 protected:
  void SetUp() override {
    SheetRoot::SetUp();
    std::filesystem::create_directories(root_ + "/c/IMAGES");
    std::ofstream(root_ + "/c/IMAGES/logo.bmp", std::ios::binary) << BitmapFile(1150, 575);
  }
  // The job start's record with a style, and what the sheet shows first.
  void Pout(SHORT orientation, SHORT style, SHORT image = 0) {
    FAXCOVERPAGEINFO pout{};
    pout.sOrientation = orientation;
    pout.sCOVERPAGESTYLE = style;
    pout.sCOVERPAGE_IMAGE = image;
    pout.sCOVERPAGEIMAGEZOOM = 100;
    pout.sCOVERPAGEIMAGEX = 10;
    pout.sCOVERPAGEIMAGEY = 10;
    if (image) std::strcpy(pout.tcCOVERPAGEIMAGEPATH, "C:\\IMAGES\\logo.bmp");
    SetValue(FAX_VALUE_COVERPAGEPOUT, pout);
  }
  // One destination chosen, then the Cover Sheet page and `script`.
  LONG RunCoverPage(const std::string& script, std::string* error = nullptr) {
    return RunSheet("select 3801 \"Ann\"\nclick 3802\npage 1\n" + script, error);
  }
  FAXCOVERPAGEINFO Saved() { return Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT); }
};

TEST_F(CoverSheetSessionTest, AStyleEnablesTheBlocksAndNoCoverSheetClearsThree) {
  Pout(2, 1);
  const std::string enabled = "expect-enabled 3606\nexpect-enabled 3621\nexpect-enabled 3623\n"
                              "expect-enabled 3625\nexpect-enabled 3626\n";
  const std::string disabled = "expect-disabled 3606\nexpect-disabled 3621\nexpect-disabled 3623\n"
                               "expect-disabled 3625\nexpect-disabled 3626\n";
  EXPECT_GT(RunCoverPage("expect-count 3604 4\nexpect-item 3604 0 \"No Cover Sheet\"\nexpect-item 3604 3 \"Style 3\"\n"
                         "expect-text 3604 \"Style 1\"\n" + enabled +
                         "expect-disabled 3622\nexpect-disabled 3624\nexpect-disabled 3608\nexpect-disabled 3617\n"
                         "click 3606\nclick 3621\nclick 3623\nclick 3625\nclick 3626\n"
                         "expect-enabled 3622\nexpect-enabled 3624\nexpect-enabled 3615\nexpect-enabled 3610\n"
                         "set 3622 \"Figures\"\n"
                         "select 3604 \"No Cover Sheet\"\n" + disabled +
                         "expect-disabled 3622\nexpect-disabled 3624\nexpect-disabled 3615\n"
                         "click 1\n"),
            0);
  FAXCOVERPAGEINFO c = Saved();
  EXPECT_EQ(c.sCOVERPAGESTYLE, 0);
  EXPECT_EQ(c.sCOVERPAGE_IMAGE, 0);
  EXPECT_EQ(c.sCOVERPAGE_SUBJECT, 0);
  EXPECT_EQ(c.sCOVERPAGE_SENDER, 0);
  EXPECT_EQ(c.sCOVERPAGE_DATETIME, 1);  // kept as they were
  EXPECT_EQ(c.sCOVERPAGE_RECEIVER, 1);
  EXPECT_STREQ(c.tcCOVERPAGE_SUBJECT, "Figures");

  // Choosing a style again takes the three flags from their boxes.
  EXPECT_GT(RunCoverPage("select 3604 \"Style 1\"\nexpect-unchecked 3621\nclick 3606\nclick 3621\nclick 3623\n"
                         "select 3604 \"No Cover Sheet\"\nexpect-checked 3621\nselect 3604 \"Style 2\"\n" +
                         enabled + "expect-enabled 3622\nclick 1\n"),
            0);
  c = Saved();
  EXPECT_EQ(c.sCOVERPAGESTYLE, 2);
  EXPECT_EQ(c.sCOVERPAGE_IMAGE, 1);
  EXPECT_EQ(c.sCOVERPAGE_SUBJECT, 1);
  EXPECT_EQ(c.sCOVERPAGE_SENDER, 1);
}

TEST_F(CoverSheetSessionTest, NumberEditsAreHeldToTheirRangesAndSpinsStepByOne) {
  Pout(2, 1, 1);
  EXPECT_GT(RunCoverPage("set 3610 \"5000\"\nexpect-text 3610 \"400\"\n"
                         "key 3617 up\nexpect-text 3610 \"400\"\nkey 3617 down\nexpect-text 3610 \"399\"\n"
                         "set 3610 \"5\"\nexpect-text 3610 \"5\"\nkey 3610 tab\nexpect-text 3610 \"10\"\n"
                         "key 3617 down\nexpect-text 3610 \"10\"\n"
                         "set 3612 \"250\"\nexpect-text 3612 \"100\"\nset 3612 \"007\"\nexpect-text 3612 \"7\"\n"
                         "key 3618 up\nexpect-text 3612 \"8\"\n"
                         "set 3614 \"0\"\nkey 3619 down\nexpect-text 3614 \"0\"\nkey 3619 up\nexpect-text 3614 \"1\"\n"
                         "click 1\n"),
            0);
  const FAXCOVERPAGEINFO c = Saved();
  EXPECT_EQ(c.sCOVERPAGEIMAGEZOOM, 10);
  EXPECT_EQ(c.sCOVERPAGEIMAGEX, 8);
  EXPECT_EQ(c.sCOVERPAGEIMAGEY, 1);
}

TEST_F(CoverSheetSessionTest, ATickedSubjectMustNotBeEmpty) {
  Pout(2, 1);
  EXPECT_GT(RunCoverPage("click 3621\nclick 1\n"  // refused: the sheet stays
                         "expect-text 3622 \"\"\nset 3622 \"Quarterly figures\"\nclick 1\n"),
            0);
  EXPECT_NE(Log("messagebox.log").find("Please enter Subject."), std::string::npos) << Log("messagebox.log");
  const FAXCOVERPAGEINFO c = Saved();
  EXPECT_EQ(c.sCOVERPAGE_SUBJECT, 1);
  EXPECT_STREQ(c.tcCOVERPAGE_SUBJECT, "Quarterly figures");
}

TEST_F(CoverSheetSessionTest, TheImageIsChosenInTheOpenDialogAndACancelEmptiesThePath) {
  Pout(2, 1, 1);
  EXPECT_GT(RunCoverPage("click 3615\n"
                         "dialog \"Open\"\nset 1152 \"C:\\\\IMAGES\\\\logo.bmp\"\nclick OK\n"
                         "dialog \"Destination Settings\"\nexpect-text 3608 \"C:\\\\IMAGES\\\\logo.bmp\"\n"
                         "click 1\n"),
            0);
  EXPECT_STREQ(Saved().tcCOVERPAGEIMAGEPATH, "C:\\IMAGES\\logo.bmp");
  EXPECT_GT(Saved().rectCOVERPAGEIMAGE_right, Saved().rectCOVERPAGEIMAGE_left);  // drawn in the preview

  EXPECT_GT(RunCoverPage("click 3615\ndialog \"Open\"\nclick CANCEL\n"
                         "dialog \"Destination Settings\"\nexpect-text 3608 \"\"\nclick 1\n"),
            0);
  EXPECT_STREQ(Saved().tcCOVERPAGEIMAGEPATH, "");
}

TEST_F(CoverSheetSessionTest, TheSenderIsEditedForThisJobOnly) {
  Pout(2, 1);
  // Cancel leaves the sender of the defaults.
  EXPECT_GT(RunCoverPage("click 3623\nclick 3624\ndialog \"Sender Information\"\nexpect-text 3103 \"Sam Sender\"\n"
                         "set 3103 \"Nobody\"\nclick CANCEL\ndialog \"Destination Settings\"\nclick 1\n"),
            0);
  EXPECT_STREQ(Saved().SenderInfo.UserName, "Sam Sender");

  EXPECT_GT(RunCoverPage("click 3624\ndialog \"Sender Information\"\n"
                         "set 3103 \"Ada Sender\"\nset 3105 \"Zenvik\"\n"
                         "set 3109 \"030 12ab34\"\nexpect-text 3109 \"030 1234\"\n"
                         "set 3113 \"ada sender@example.com\"\nexpect-text 3113 \"adasender@example.com\"\n"
                         "picture \"cover-sender.png\"\n"
                         "click 3002\ndialog \"Destination Settings\"\nclick 1\n"),
            0);
  const USERINFO s = Saved().SenderInfo;
  EXPECT_STREQ(s.UserName, "Ada Sender");
  EXPECT_STREQ(s.Company, "Zenvik");
  EXPECT_STREQ(s.Phone, "030 1234");
  EXPECT_STREQ(s.Email, "adasender@example.com");
  EXPECT_STREQ(s.Fax, "0300 1");  // left as it was
  // The defaults stay.
  EXPECT_STREQ(Value<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEUI).SenderInfo.UserName, "Sam Sender");
}

TEST_F(CoverSheetSessionTest, TheImageIsDraggedInThePreview) {
  Pout(1, 1, 1);
  ASSERT_GT(RunCoverPage("click 1\n"), 0);
  const FAXCOVERPAGEINFO before = Saved();
  const int pageW = before.rectCOVERPAGE_right - before.rectCOVERPAGE_left;
  const int pageH = before.rectCOVERPAGE_bottom - before.rectCOVERPAGE_top;
  ASSERT_GT(pageW, 20);
  ASSERT_GT(before.rectCOVERPAGEIMAGE_right - before.rectCOVERPAGEIMAGE_left, 4);
  // From a point inside the image to one lower right, inside the page.
  const int sx = before.rectCOVERPAGEIMAGE_left + 2, sy = before.rectCOVERPAGEIMAGE_top + 2;
  const int ex = sx + pageW / 3, ey = sy + pageH / 4;
  const std::string drag = "drag 3001 " + std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(ex) +
                           " " + std::to_string(ey) + "\n";
  ASSERT_GT(RunCoverPage(drag + "picture \"cover-dragged.png\"\nclick 1\n"), 0);
  const FAXCOVERPAGEINFO after = Saved();
  EXPECT_EQ(after.sCOVERPAGEIMAGEX, (ex - 2 - before.rectCOVERPAGE_left) * 100 / pageW);
  EXPECT_EQ(after.sCOVERPAGEIMAGEY, (ey - 2 - before.rectCOVERPAGE_top) * 100 / pageH);
  EXPECT_GT(after.rectCOVERPAGEIMAGE_left, before.rectCOVERPAGEIMAGE_left);

  // A drag that starts beside the image moves nothing.
  ASSERT_GT(RunCoverPage("drag 3001 " + std::to_string(before.rectCOVERPAGE_left + 1) + " " +
                         std::to_string(before.rectCOVERPAGE_bottom - 3) + " " + std::to_string(ex) + " " +
                         std::to_string(ey) + "\nclick 1\n"),
            0);
  EXPECT_EQ(Saved().sCOVERPAGEIMAGEX, after.sCOVERPAGEIMAGEX);
  EXPECT_EQ(Saved().sCOVERPAGEIMAGEY, after.sCOVERPAGEIMAGEY);
}

// The preview in both orientations, with every block and the image; the
// page rectangle follows the paper (A4 of the defaults) and orientation.
TEST_F(CoverSheetSessionTest, PreviewPicturesInBothOrientations) {
  struct Case {
    const char* name;
    SHORT orientation;
    bool tall;
  } cases[] = {{"portrait", 1, true}, {"landscape", 2, false}};
  for (const Case& c : cases) {
    Pout(c.orientation, 2, 1);
    auto pout = Saved();
    pout.sCOVERPAGE_SUBJECT = pout.sCOVERPAGE_SENDER = pout.sCOVERPAGE_DATETIME = pout.sCOVERPAGE_RECEIVER = 1;
    std::strcpy(pout.tcCOVERPAGE_SUBJECT, "Quarterly figures");
    pout.sCOVERPAGEIMAGEZOOM = 400;
    pout.sCOVERPAGEIMAGEX = 100;
    SetValue(FAX_VALUE_COVERPAGEPOUT, pout);
    ASSERT_GT(RunCoverPage(std::string("picture \"cover-") + c.name + ".png\"\nclick 1\n"), 0) << c.name;
    const FAXCOVERPAGEINFO s = Saved();
    const int w = s.rectCOVERPAGE_right - s.rectCOVERPAGE_left, h = s.rectCOVERPAGE_bottom - s.rectCOVERPAGE_top;
    EXPECT_EQ(h > w, c.tall) << c.name << " " << w << "x" << h;
    // Zoom 400 at X = 100: the image starts 2 pixels inside the right edge
    // and is cut there.
    EXPECT_EQ(s.rectCOVERPAGEIMAGE_left, s.rectCOVERPAGE_right - 2) << c.name;
    EXPECT_EQ(s.rectCOVERPAGEIMAGE_right, s.rectCOVERPAGE_right) << c.name;
  }
}

}  // namespace
