// Watermark texts in the character set of their face and in their reading
// order: the maker renders a Windows-1252 text with accented letters and a
// Hebrew text read from right to left, and its picture is the text drawn
// in the order a reader sees it; the text editor takes the face's set from
// the display's font list and keeps the reading order. (The whole chain:
// watermark_job_test.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_session_support.h"
#include "ui16/printer_values.h"
#include "watermark_dialogs.h"
#include "win/resource.h"
#include "watermark_sheet_support.h"
#include "text_ink_support.h"
#include "watermark_support.h"
#include "ui16/watermark_list.h"
#include "win/errors.h"
#include "win/gdi.h"
#include "win/printerdata.h"

namespace {

using inktest::Drawn;
using inktest::Ink;
using inktest::RecordingInk;
using wmtest::kImagePrinter;

// A bold 40-point text watermark in `face` of `charSet`.
watermark Face(const std::string& text, const char* face, int charSet, bool rightToLeft) {
  watermark w = wmtest::Text("");
  std::memcpy(w.tcWMString, text.data(), text.size());
  std::memset(w.tcWMFace, 0, sizeof w.tcWMFace);
  std::strcpy(w.tcWMFace, face);
  w.ucWMCharSet = BYTE(charSet);
  w.bRTL = rightToLeft;
  w.sWMPtSize = 40;
  w.sWMAngle = 0;
  return w;
}

using inktest::kShalom;
using inktest::kShalomAsSeen;

class WatermarkFacesTest : public wmtest::SheetRoot {};

TEST_F(WatermarkFacesTest, TheMakerDrawsTheTextInItsFacesSetAndReadingOrder) {
  const struct {
    const char* what;
    std::string text;
    const char* face;
    int charSet;
    bool rightToLeft;
    std::string seen;  // the codes as they stand on the page, left to right
    const char* seenFace;
    int seenCharSet;
    std::string notSeen;  // what a maker blind to the set or the order would draw
    const char* notSeenFace;
    int notSeenCharSet;
  } cases[] = {
      {"accented Western letters", "Caf\xE9 \xD1o\xF1o", "Arial", ANSI_CHARSET, false, "Caf\xE9 \xD1o\xF1o", "Arial",
       ANSI_CHARSET, "Cafe Nono", "Arial", ANSI_CHARSET},
      {"Hebrew read from right to left", kShalom, "Arial", HEBREW_CHARSET, true, kShalomAsSeen, "Arial",
       HEBREW_CHARSET, kShalom, "Arial", HEBREW_CHARSET},
      {"Hebrew is not Western", kShalom, "Arial", HEBREW_CHARSET, true, kShalomAsSeen, "Arial", HEBREW_CHARSET,
       kShalomAsSeen, "Arial", ANSI_CHARSET},
      {"a number in Hebrew keeps its order", "\xE0\xE1 42", "Arial", HEBREW_CHARSET, true, "42 \xE1\xE0", "Arial",
       HEBREW_CHARSET, "24 \xE1\xE0", "Arial", HEBREW_CHARSET},
      {"the Symbol face: alpha, beta, pi", "abp", "Symbol", SYMBOL_CHARSET, false, "abp", "Symbol", SYMBOL_CHARSET,
       "abp", "Arial", ANSI_CHARSET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark w = Face(c.text, c.face, c.charSet, c.rightToLeft);
    GetPrinterFolder(kImagePrinter, folder_, sizeof folder_);
    ASSERT_EQ(MakeWatermarkFiles({kImagePrinter, folder_, PDL_IMAGE, 1, 600}, &w, TRUE), 0u);
    const Ink made = RecordingInk(coretest::ReadFileText(Linux(w.tcMonoName)));
    ASSERT_GT(made.width, 0);
    EXPECT_LT(made.Differs(Drawn(c.seen, c.seenFace, c.seenCharSet, 40)), 0.02);
    EXPECT_GT(made.Differs(Drawn(c.notSeen, c.notSeenFace, c.notSeenCharSet, 40)), 0.05);
    EXPECT_EQ(w.bChanged, 0) << "the face was drawn";
  }
}

// The display's list as a Hebrew system has it: Arial in the Hebrew set,
// Courier New in the Western one.
struct HebrewSystemFonts {
  char names[2][FONTLIST_NAME_SIZE] = {"Arial", "Courier New"};
  LONG kinds[2] = {FONTLIST_TRUETYPE, FONTLIST_TRUETYPE};
  SHORT sets[2] = {HEBREW_CHARSET, ANSI_CHARSET};
  FONTLIST list{};
  HebrewSystemFonts() {
    list.sCount = 2;
    list.lpList = names[0];
    list.lpIdList = kinds;
    list.lpCharSetList = sets;
  }
};

// The text editor gives the record the character set that the display's
// font list records for the chosen face (the Western set for a face it
// does not list), shows a right-to-left record's text reading from right
// to left, aligned right, and keeps that reading order at OK.
TEST_F(WatermarkFacesTest, TheEditorTakesTheFacesSetAndKeepsTheReadingOrder) {
  HebrewSystemFonts hebrewSystem;
  const FONTLIST& fonts = hebrewSystem.list;
  // The display's own list, which gives the Symbol face the symbol set.
  LPFONTLIST display = EnumSystemFonts(nullptr);
  ASSERT_NE(display, nullptr);
  const struct {
    const char* what;
    const FONTLIST* list;
    bool rightToLeft;
    const char* face;
    int charSet;
  } cases[] = {
      {"a Hebrew face, right to left", &fonts, true, "Arial", HEBREW_CHARSET},
      {"a Western face, left to right", &fonts, false, "Courier New", ANSI_CHARSET},
      {"a face the list does not hold", &fonts, true, "Times New Roman", ANSI_CHARSET},
      {"the display's Symbol face", display, false, "Symbol", SYMBOL_CHARSET},
      {"the display's Arial", display, false, "Arial", ANSI_CHARSET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark w = Face(kShalom, "Courier New", 42, c.rightToLeft);
    ASSERT_EQ(SetWatermarks(kImagePrinter, &w, 1), DWORD(ERROR_SUCCESS));
    Open(kImagePrinter, PDL_IMAGE, 1);
    state_.lpFontList = c.list;
    state_.fontFamilies.push_back("Symbol");
    const std::string script = std::string("dialog 1040\nselect 1405 1\nclick 1719\ndialog 1041\nselect 1317 \"") +
                               c.face + "\"\npicture \"watermark-editor-reading-order.png\"\nclick 1723\n" +
                               "dialog \"Watermarks\"\nclick 1703\n";
    EXPECT_EQ(dialogtest::Played(script, [&] {
                return DialogBoxParamA(state_.hResource, MAKEINTRESOURCEA(IDD_WATERMARKS), nullptr,
                                       GUIWATERMARKSDLGPROC, reinterpret_cast<LPARAM>(&state_));
              }),
              -1);
    const watermark& r = state_.lpWatermarks[0];
    EXPECT_EQ(r.ucWMCharSet, c.charSet);
    EXPECT_EQ(coretest::Packed(r.bRTL), c.rightToLeft ? 1 : 0);
    EXPECT_EQ(std::string(r.tcWMString), kShalom);
  }
  FreeFontList(display);
}

// A new text watermark typed in the editor: Hebrew typed into the text
// field lands in the chosen face's set (Windows-1255 for a face the list
// gives the Hebrew set, refused in a Western face), and the reading order
// the user switches in the field (Ctrl with a Shift key, or the field's
// context menu) is the record's bRTL.
TEST_F(WatermarkFacesTest, TheTypedTextAndTheReadingOrderSwitchedInTheFieldAreTheRecords) {
  HebrewSystemFonts hebrewSystem;
  const FONTLIST& fonts = hebrewSystem.list;
  const std::string shalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";  // UTF-8
  const std::string menu = "context-menu 1507\ndialog \"Edit menu\"\nclick 32768\ndialog 1041\n";
  const struct {
    const char* what;
    const char* face;
    std::string steps;
    std::string text;
    bool rightToLeft;
  } cases[] = {
      {"Ctrl and the right Shift", "Arial", "key 1507 ctrl+rshift\n", inktest::kShalom, true},
      {"then Ctrl and the left Shift", "Arial", "key 1507 ctrl+rshift\nkey 1507 ctrl+lshift\n", inktest::kShalom,
       false},
      {"the field's context menu", "Arial", menu, inktest::kShalom, true},
      {"the menu twice", "Arial", menu + menu, inktest::kShalom, false},
      {"no switch", "Arial", "", inktest::kShalom, false},
      {"a Western face takes no Hebrew", "Courier New", "key 1507 ctrl+rshift\n", "A", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(SetWatermarks(kImagePrinter, nullptr, 0), DWORD(ERROR_SUCCESS));
    Open(kImagePrinter, PDL_IMAGE, 1);
    state_.lpFontList = &fonts;
    const std::string script = std::string("dialog 1040\nclick 1718\ndialog 1041\nselect 1317 \"") + c.face +
                               "\"\ntype 1507 \"A" + shalom + "\"\n" + c.steps +
                               (++n == 1 ? "picture \"watermark-editor-typed-hebrew.png\"\n" : "") +
                               "click 1722\ndialog \"Watermarks\"\nclick 1703\n";
    dialogtest::Played(script, [&] {
      return DialogBoxParamA(state_.hResource, MAKEINTRESOURCEA(IDD_WATERMARKS), nullptr, GUIWATERMARKSDLGPROC,
                             reinterpret_cast<LPARAM>(&state_));
    });
    ASSERT_EQ(state_.sNumWatermarks, 1);
    const watermark& r = state_.lpWatermarks[0];
    EXPECT_EQ(std::string(r.tcWMString), c.text == "A" ? c.text : "A" + c.text);
    EXPECT_EQ(coretest::Packed(r.bRTL), c.rightToLeft ? 1 : 0);
    DeleteWatermarkFiles(state_.tcPrinterFolder, &state_.lpWatermarks[0]);
  }
}

}  // namespace
