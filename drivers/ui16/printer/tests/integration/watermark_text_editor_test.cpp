// The text watermark editor played in the printer's sheet: the colour
// sample (the hand over it, a click on it choosing the colour, drawn in
// that colour), and what OK and Cancel leave in the list and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_parts.h"
#include "watermark_dialog_support.h"
#include "watermark_dialogs.h"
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
                           "dialog 1041\nset 1507 \"BLUE\"\nexpect-shown 1654\nexpect-hidden 1510\n"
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

// The unit button switches the unit the editor shows; only the editor's
// OK makes it the settings' unit, and the watermarks dialog's Cancel takes
// it back with the list: what the sheet's OK then stores, and the unit the
// editor opens in afterwards.
TEST_F(WatermarkTextEditorTest, TheUnitIsTheSettingsOnlyAfterOk) {
  // The editors opened on a new record with its name (and picture) typed.
  const std::string text = "click 1753\ndialog 1041\nset 1507 \"UNIT\"\n";
  const std::string picture = "check 1202\nclick 1753\ndialog 1043\nset 1516 \"UNIT\"\nset 1514 \"C:\\\\U.BMP\"\n";
  const struct {
    const char* what;
    const std::string& editor;
    const char* editorEnd;
    const char* listEnd;
    bool stored;       // the sheet's OK stores settings
    const char* unit;  // the unit an editor opens in afterwards
  } cases[] = {
      {"text editor cancelled", text, "click 1703\n", "click 1702\n", false, "in"},
      {"text editor OK, watermarks dialog cancelled", text, "click 1722\n", "click 1703\n", false, "in"},
      {"picture editor cancelled", picture, "click 1703\n", "click 1702\n", false, "in"},
      {"picture editor OK, watermarks dialog cancelled", picture, "click 1722\n", "click 1703\n", false, "in"},
      {"text editor OK, watermarks dialog OK", text, "click 1722\n", "click 1702\n", true, "mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(StoredDefaults(kColourPclPrinter).empty());
    const std::string reopen = std::string("click 5301\ndialog 1040\nclick 1718\ndialog 1045\nclick 1753\n") +
                               "dialog 1041\nexpect-text 1980 \"" + c.unit + "\"\nclick 1703\n"
                               "dialog \"Watermarks\"\nclick 1703\ndialog \"Printer Properties\"\nclick OK\n";
    Sheet(kColourPclPrinter,
          "click 1718\ndialog 1045\n" + c.editor +
              "expect-text 1980 \"in\"\nset 1511 \"0.50\"\n"
              "click 1746\nexpect-text 1980 \"mm\"\nexpect-text 1981 \"mm\"\nexpect-text 1511 \"12.7\"\n" +
              c.editorEnd + "dialog \"Watermarks\"\n" + c.listEnd,
          reopen);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(Stored(kColourPclPrinter).size(), c.stored ? 1u : 0u);
    if (!c.stored) {
      EXPECT_TRUE(StoredDefaults(kColourPclPrinter).empty());
      continue;
    }
    const QLDEVMODE r = TakeStoredRecord(kColourPclPrinter);
    EXPECT_EQ(coretest::Packed(r.gui.gui_info.bMetric), 1);
    EXPECT_EQ(coretest::Packed(Stored(kColourPclPrinter)[0].ptlWMPosition.x), 1270);
  }
}

// The number fields' keys: a step, ten steps, the maximum and the Home
// value, within each field's range; the positions by a tenth of the unit
// shown and the whole unit. Each row: the text set, the key, the text then.
TEST_F(WatermarkTextEditorTest, NumberFieldsStepWithTheKeysWithinTheirRanges) {
  struct Row {
    int control;
    const char* start;
    const char* key;
    const char* then;
  };
  const Row text[] = {
      {1508, "72", "up", "73"},       {1508, "72", "pageup", "82"},  {1508, "295", "pageup", "300"},
      {1508, "10", "end", "300"},     {1508, "7", "pagedown", "6"},  {1508, "300", "home", "72"},
      {1509, "355", "pageup", "359"}, {1509, "0", "down", "0"},      {1509, "90", "home", "45"},
      {1510, "95", "pageup", "100"},  {1510, "0", "down", "0"},      {1510, "60", "home", "25"},
      {1511, "0.00", "pageup", "1.00"}, {1511, "1.00", "down", "0.90"}, {1511, "9.95", "up", "10.00"},
      {1512, "-9.50", "pagedown", "-10.00"}, {1512, "3.00", "home", "0.00"}, {1512, "0.00", "end", "10.00"},
  };
  const Row picture[] = {
      {1515, "100", "up", "101"},  {1515, "30", "pagedown", "25"}, {1515, "100", "end", "400"},
      {1515, "250", "home", "100"}, {1511, "0.00", "up", "0.10"},
  };
  auto play = [](const Row* rows, size_t n) {
    std::string script;
    for (size_t i = 0; i < n; ++i) {
      const std::string id = std::to_string(rows[i].control);
      script += "set " + id + " \"" + rows[i].start + "\"\nkey " + id + " " + rows[i].key + "\nexpect-text " + id +
                " \"" + rows[i].then + "\"\n";
    }
    return script;
  };
  // The grey level shows on a monochrome model; the picture rows on the
  // PCL model (scale 25 to 400).
  Sheet(kMonoPrinter, "click 1718\ndialog 1045\nclick 1753\ndialog 1041\n" + play(text, std::size(text)) +
                          "click 1703\ndialog \"Watermarks\"\nclick 1703\n");
  EXPECT_EQ(ScriptError(), "");
  Sheet(kColourPclPrinter, "click 1718\ndialog 1045\ncheck 1202\nclick 1753\ndialog 1043\n" +
                               play(picture, std::size(picture)) + "click 1703\ndialog \"Watermarks\"\nclick 1703\n");
  EXPECT_EQ(ScriptError(), "");
}

// The editors take their texts from the language module (its unit
// button's text differs from the template's).
TEST_F(WatermarkTextEditorTest, TheEditorsShowTheLanguageModulesTexts) {
  Sheet(kColourPclPrinter, "click 1718\ndialog 1045\nclick 1753\n"
                           "dialog 1041\nexpect-text 1746 \"Other unit\"\nexpect-text 1725 \"Colour...\"\n"
                           "expect-text 1979 \"Outlined texts are rendered first.\"\nexpect-text 1722 \"Add\"\n"
                           "expect-text 1703 \"Cancel\"\nclick 1703\n"
                           "dialog \"Watermarks\"\nclick 1718\ndialog 1045\ncheck 1202\nclick 1753\n"
                           "dialog 1043\nexpect-text 1746 \"Other unit\"\nexpect-text 1754 \"Browse...\"\n"
                           "expect-text 1722 \"Add\"\nclick 1703\n"
                           "dialog \"Watermarks\"\nclick 1703\n");
  EXPECT_EQ(ScriptError(), "");
}

// The editor's page preview shows the paper and orientation the Paper page
// holds, before they are applied: the page's white area is taller than
// wide in portrait and wider than tall in landscape.
TEST_F(WatermarkTextEditorTest, ThePreviewShowsThePaperPagesOrientation) {
  const struct {
    const char* orientation;  // the Paper page's radio button
    bool wide;
  } cases[] = {{"5764", false}, {"5765", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string picture = std::string("watermark-preview-") + c.orientation + ".png";
    RunHostSheet(kColourPclPrinter,
                 std::string("dialog \"Printer Properties\"\npage 1\nclick ") + c.orientation +
                     "\npage 0\nclick 5301\ndialog 1040\nclick 1718\ndialog 1045\nclick 1753\n"
                     "dialog 1041\nset 1507 \"PAGE\"\npicture \"" + picture + "\"\nclick 1703\n"
                     "dialog \"Watermarks\"\nclick 1703\ndialog \"Printer Properties\"\nclick CANCEL\n",
                 DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    // Rows and columns of the preview (the right third) with more than 20
    // white pixels: the page's height and width (a frame's light edge is
    // one line).
    pagetest::Picture p;
    ASSERT_TRUE(pagetest::ReadPng(PictureFolder() + "/" + picture, &p));
    std::vector<int> rows(size_t(p.height)), columns(size_t(p.width));
    for (int y = 0; y < p.height; ++y)
      for (int x = p.width * 2 / 3; x < p.width; ++x) {
        const uint8_t* px = p.At(x, y);
        const bool white = px[0] == 255 && px[1] == 255 && px[2] == 255;
        rows[size_t(y)] += white, columns[size_t(x)] += white;
      }
    auto lines = [](const std::vector<int>& v) { return std::count_if(v.begin(), v.end(), [](int n) { return n > 20; }); };
    const auto height = lines(rows), width = lines(columns);
    EXPECT_GT(height, 20);
    EXPECT_GT(width, 20);
    EXPECT_EQ(width > height, c.wide) << width << " x " << height;
  }
}

// The dialog procedure of the editor under test, and the paints the
// dialog got.
DLGPROC editorProc = nullptr;
int dialogPaints = 0;
INT_PTR CALLBACK CountingPaints(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) ++dialogPaints;
  return editorProc(dlg, message, wParam, lParam);
}

// A field changed in a shown editor paints the dialog (where the page
// preview is drawn) at once, not only the preview's own control.
TEST_F(WatermarkTextEditorTest, AChangedFieldRedrawsThePreviewAtOnce) {
  QLDEVMODE record = Defaults(kColourPclPrinter);
  PROMPT* p = GetPrompt(&record, &record);
  ASSERT_NE(p, nullptr);
  WATERMARKSHEET* part = WatermarkPartOf(p);
  part->sParam = part->sNumWatermarks;  // the editors work on the new record
  const struct {
    int templateId;
    DLGPROC proc;
    int field;
    const char* value;
  } cases[] = {
      {IDD_WATERMARK_TEXT, GUIEDITWATERMARKDLGPROC, 1508, "100"},
      {IDD_WATERMARK_TEXT, GUIEDITWATERMARKDLGPROC, 1507, "NEW"},
      {IDD_WATERMARK_IMAGE, GUIEDITIMAGEWATERMARKDLGPROC, 1515, "150"},
      {IDD_WATERMARK_IMAGE, GUIEDITIMAGEWATERMARKDLGPROC, 1511, "3.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    HWND dlg = CreateDialogParamA(p->hResource, MAKEINTRESOURCEA(c.templateId), nullptr, c.proc,
                                  reinterpret_cast<LPARAM>(part));
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    editorProc = c.proc;
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(CountingPaints));
    dialogPaints = 0;
    SetDlgItemTextA(dlg, c.field, c.value);
    EXPECT_GE(dialogPaints, 1);
    DestroyWindow(dlg);
  }
  FreePrompt(p);
}

// On a monochrome model the sample is hidden: no hand over its place, and
// a click there opens no colour dialog (the grey level stays).
TEST_F(WatermarkTextEditorTest, AMonochromeModelHasNoColourSample) {
  Sheet(kMonoPrinter, "click 1718\ndialog 1045\nclick 1753\n"
                      "dialog 1041\nset 1507 \"GREY\"\nexpect-text 1510 \"25\"\nexpect-hidden 1654\nexpect-hidden 1725\n"
                      "move 1654 7 7\nexpect-cursor arrow\ndrag 1654 7 7 7 7\n"
                      "click 1722\n"
                      "dialog \"Watermarks\"\nselect 1405 \"GREY\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  const std::vector<watermark> list = Stored(kMonoPrinter);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(coretest::Packed(list[0].ulWMColor), 0xBFBFBFu);  // 25 percent
}

}  // namespace
