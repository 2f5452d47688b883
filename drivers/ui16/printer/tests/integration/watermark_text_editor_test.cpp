// The text watermark editor played in the printer's sheet: the colour
// sample (the hand over it, a click on it choosing the colour, drawn in
// that colour), and what OK and Cancel leave in the list and the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watermark_dialog_support.h"
#include "whole_chain_support.h"

namespace {

using wmtest::kColourPclPrinter;
using wmtest::kMonoPrinter;

class WatermarkTextEditorTest : public wmtest::WatermarkDialogRoot {
 protected:
  // The pixels of exactly `colour` in the left half of a dialog picture
  // (the controls; the page preview lies in the right half).
  static int PixelsOfColourLeft(const std::string& picture, COLORREF colour) {
    pagetest::Picture p;
    EXPECT_TRUE(pagetest::ReadPng(PictureFolder() + "/" + picture, &p)) << picture;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width / 2; ++x) {
        const uint8_t* px = p.At(x, y);
        n += px[0] == GetRValue(colour) && px[1] == GetGValue(colour) && px[2] == GetBValue(colour);
      }
    return n;
  }
};

// The Color dialog opened by a click on the sample, `red green blue` typed.
std::string ClickSampleAndChoose(int red, int green, int blue) {
  return "drag 1654 7 7 7 7\n"
         "dialog \"Color\"\nset 706 \"" + std::to_string(red) + "\"\nset 707 \"" + std::to_string(green) +
         "\"\nset 708 \"" + std::to_string(blue) + "\"\nclick OK\n"
         "dialog 1041\n";
}

// On a colour model: the hand over the sample and the cursor before it
// when the mouse leaves; a click on the sample chooses the colour that OK
// stores in the record and the settings; a colour chosen and then
// cancelled leaves the record as it was.
TEST_F(WatermarkTextEditorTest, AClickOnTheColourSampleChoosesTheColour) {
  Sheet(kColourPclPrinter, "click 1718\ndialog 1045\nclick 1753\n"
                           "dialog 1041\nset 1507 \"BLUE\"\n"
                           "move 1654 7 7\nexpect-cursor hand\nmove 1684 5 5\nexpect-cursor arrow\n" +
                               ClickSampleAndChoose(0, 128, 255) +
                               "picture \"watermark-colour-sample.png\"\nclick 1722\n"
                               "dialog \"Watermarks\"\nselect 1405 \"BLUE\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  // The sample is drawn in the chosen colour (14 x 14 dialog units).
  EXPECT_GT(PixelsOfColourLeft("watermark-colour-sample.png", RGB(0, 128, 255)), 200);
  std::vector<watermark> list = Stored(kColourPclPrinter);
  ASSERT_EQ(Names(list), std::vector<std::string>{"BLUE"});
  EXPECT_EQ(coretest::Packed(list[0].ulWMColor), DWORD(RGB(0, 128, 255)));
  // A PCL model draws a text without outline itself, in the record's colour.
  QLDEVMODE r = TakeStoredRecord(kColourPclPrinter);
  EXPECT_EQ(coretest::Packed(r.gui.ulWMType), 5u);
  EXPECT_EQ(coretest::Packed(r.gui.ulWMColor), DWORD(RGB(0, 128, 255)));

  // Another colour chosen on the sample, then the editor cancelled: the
  // record keeps its colour; opened again it starts from that colour.
  Sheet(kColourPclPrinter, "select 1405 \"BLUE\"\nclick 1719\ndialog 1041\n" + ClickSampleAndChoose(255, 0, 0) +
                               "click 1703\n"
                               "dialog \"Watermarks\"\nselect 1405 \"BLUE\"\nclick 1719\n"
                               "dialog 1041\ndrag 1654 7 7 7 7\n"
                               "dialog \"Color\"\nexpect-text 709 \"#0080FF\"\nclick CANCEL\n"
                               "dialog 1041\nclick 1703\n"
                               "dialog \"Watermarks\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  list = Stored(kColourPclPrinter);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(coretest::Packed(list[0].ulWMColor), DWORD(RGB(0, 128, 255)));
}

// On a monochrome model the sample is hidden: no hand over its place, and
// a click there opens no colour dialog (the grey level stays).
TEST_F(WatermarkTextEditorTest, AMonochromeModelHasNoColourSample) {
  Sheet(kMonoPrinter, "click 1718\ndialog 1045\nclick 1753\n"
                      "dialog 1041\nset 1507 \"GREY\"\nexpect-text 1510 \"25\"\n"
                      "move 1654 7 7\nexpect-cursor arrow\ndrag 1654 7 7 7 7\n"
                      "click 1722\n"
                      "dialog \"Watermarks\"\nselect 1405 \"GREY\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  const std::vector<watermark> list = Stored(kMonoPrinter);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(coretest::Packed(list[0].ulWMColor), 0xBFBFBFu);  // 25 percent
}

}  // namespace
