// The printer's watermark list in printer data: read with the template
// behind it, written whole (with its copy in the settings file), and the
// values named by rendered files emptied.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core_test_support.h"
#include "ui16/printer_folder.h"
#include "ui16/printer_values.h"
#include "ui16/watermark_list.h"
#include "watermark_support.h"
#include "win/profile.h"
#include "win/windowsx.h"

namespace {

// Stores watermark lists for one installed printer and checks what comes back from printer data
// and from the settings file. SetWatermarks takes just the real records; GetWatermarks returns
// their count and a block holding one record more, the template, which the caller frees even when
// the count is 0. The last test covers the values named after rendered files, where the type in
// the device record decides whether they are emptied.
constexpr const char* kPrinter = "Studio Colour";

class WatermarkListTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    coretest::InstallPrinter(kPrinter, "VELLORAN C9300", {});
  }
  // Puts raw bytes into the list's value without SetWatermarks, so that lengths which are no whole
  // number of records can be tried. A failed assertion here leaves only this helper; the calling
  // test runs on.
  void Store(const void* data, DWORD size) {
    ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(REG_WATERMARKS), REG_BINARY,
                                static_cast<LPBYTE>(const_cast<void*>(data)), size),
              DWORD(ERROR_SUCCESS));
  }
  static void ExpectTemplate(const watermark& w) {
    const watermark blank = NewWatermarkRecord();
    EXPECT_EQ(std::memcmp(&w, &blank, sizeof w), 0);
  }
};

TEST_F(WatermarkListTest, ANewRecordHoldsOnlyItsDefaults) {
  const watermark w = NewWatermarkRecord();
  EXPECT_STREQ(w.tcWMFace, "Times New Roman");
  EXPECT_EQ(coretest::Packed(w.sWMPtSize), 72);
  EXPECT_EQ(coretest::Packed(w.sWMAngle), 450);
  EXPECT_EQ(coretest::Packed(w.ulWMColor), 0x000000FFu);
  EXPECT_EQ(coretest::Packed(w.sTransparency), 50);
  EXPECT_EQ(coretest::Packed(w.bChanged), 1);
  // Type 0 is neither text (1) nor picture (2), so the template cannot pass for a finished
  // watermark.
  EXPECT_EQ(coretest::Packed(w.ulWMType), 0u);
}

TEST_F(WatermarkListTest, AMissingListGivesTheTemplateAlone) {
  watermark* list = nullptr;
  EXPECT_EQ(GetWatermarks(kPrinter, &list), 0);
  ASSERT_NE(list, nullptr);
  ExpectTemplate(list[0]);
  GlobalFreePtr(list);
}

TEST_F(WatermarkListTest, AStoredListIsReadWholeWithTheTemplateBehind) {
  const watermark two[2] = {wmtest::Text("DRAFT"), wmtest::Image("Logo", "C:\\LOGO.BMP")};
  ASSERT_EQ(SetWatermarks(kPrinter, two, 2), DWORD(ERROR_SUCCESS));
  watermark* list = nullptr;
  ASSERT_EQ(GetWatermarks(kPrinter, &list), 2);
  EXPECT_EQ(std::memcmp(list, two, sizeof two), 0);
  ExpectTemplate(list[2]);
  GlobalFreePtr(list);
}

TEST_F(WatermarkListTest, OnlyWholeRecordsOfAStoredValueCount) {
  struct Case {
    size_t bytes;
    int n;
  };
  // A record takes 888 bytes and a rest is dropped: 100 bytes give no record, and 2 * 888 + 100 =
  // 1876 bytes give 2. The last case holds three records too many and is cut to
  // WATERMARK_LIST_MAX.
  const Case cases[] = {
      {0, 0}, {100, 0}, {888, 1}, {2 * 888 + 100, 2}, {(WATERMARK_LIST_MAX + 3) * 888, WATERMARK_LIST_MAX}};
  for (const Case& c : cases) {
    std::vector<BYTE> value(c.bytes, 0x41);
    Store(value.data(), DWORD(value.size()));
    watermark* list = nullptr;
    ASSERT_EQ(GetWatermarks(kPrinter, &list), c.n) << c.bytes;
    ASSERT_NE(list, nullptr);
    // With no records, c.n - 1 would index before the block.
    if (c.n > 0) {
      EXPECT_EQ(list[c.n - 1].tcMonoName[0], 0x41);
    }
    // The template must replace whatever followed the last whole record: with 1876 bytes, none of
    // the 100 left-over 0x41 bytes may show in list[2].
    ExpectTemplate(list[c.n]);
    GlobalFreePtr(list);
  }
}

TEST_F(WatermarkListTest, TheSettingsFileGetsACopyOfTheList) {
  // The name has to be stored before SetWatermarks runs, since the copy goes to the file that this
  // name leads to.
  ASSERT_EQ(SetSettingsFileName(kPrinter, "00001234.QST"), DWORD(ERROR_SUCCESS));
  char path[MAX_PATH] = {};
  ASSERT_EQ(GetSettingsFilePath(kPrinter, path, sizeof path), 1);
  const watermark one = wmtest::Text("COPY");
  ASSERT_EQ(SetWatermarks(kPrinter, &one, 1), DWORD(ERROR_SUCCESS));
  watermark* fromFile = nullptr;
  ASSERT_EQ(ZRB_ReadWatermarksFromFile(path, &fromFile), 1);
  EXPECT_STREQ(fromFile[0].tcWMString, "COPY");
  GlobalFreePtr(fromFile);

  // An empty list stores an empty value and a section that counts none.
  ASSERT_EQ(SetWatermarks(kPrinter, nullptr, 0), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(GetPrivateProfileInt("Watermarks", "NumWatermarks", -1, path), 0);
  // The default of -1 shows that the key is gone: the earlier entry 0 must not outlive the empty
  // list.
  EXPECT_EQ(GetPrivateProfileInt("Watermarks", "WMType0", -1, path), -1);
  // needed starts at 99 so that the 0 checked below can only come from the call.
  DWORD type = 0, needed = 99;
  EXPECT_EQ(w9xGetPrinterData(kPrinter, REG_WATERMARKS, &type, nullptr, 0, &needed), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(needed, 0u);
}

TEST_F(WatermarkListTest, RenderedFileValuesAreEmptiedOnlyForARenderedWatermark) {
  const char* mono = "C:\\Program Files\\Velloran Imaging\\VELLORAN C9300\\0000AB12.WM";
  const char* color = "C:\\Program Files\\Velloran Imaging\\VELLORAN C9300\\0000AB12.CWM";
  // The full path of each file serves as the name of its value. Three bytes are stored under each,
  // so a size of 3 later means untouched and 0 means emptied.
  for (const char* name : {mono, color}) {
    const BYTE data[3] = {1, 2, 3};
    DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(name), REG_BINARY,
                      const_cast<LPBYTE>(data), sizeof data);
  }
  auto storedSize = [](const char* name) {
    DWORD type = 0, needed = 0;
    w9xGetPrinterData(kPrinter, name, &type, nullptr, 0, &needed);
    return needed;
  };
  watermark entry = wmtest::Text("REN");
  std::strcpy(entry.tcMonoName, mono);
  std::strcpy(entry.tcColorName, color);
  // The entry stays a text watermark with both names set, and only the record's type changes
  // between the calls. Neither 0x15 nor 6 has bit 0x40 set, so those two calls must leave
  // everything alone.
  QLDEVMODE record = DefaultDevMode;
  record.gui.ulWMType = 0x15;  // printer-drawn text: no rendered files
  ClearWatermarkFileValues(kPrinter, &record, &entry);
  EXPECT_STREQ(entry.tcMonoName, mono);
  EXPECT_EQ(storedSize(mono), 3u);

  record.gui.ulWMType = 6;  // a picture drawn by the printer: no rendered files either
  ClearWatermarkFileValues(kPrinter, &record, &entry);
  EXPECT_EQ(storedSize(mono), 3u);

  // The value the sheet writes for a rendered file empties both values.
  record.gui.ulWMType = QL_WMTYPE_RENDERED_FILE;
  ClearWatermarkFileValues(kPrinter, &record, &entry);
  // The names are emptied in the caller's entry too, which is why the mono name is copied in again
  // for the next step.
  EXPECT_EQ(entry.tcMonoName[0], 0);
  EXPECT_EQ(entry.tcColorName[0], 0);
  EXPECT_EQ(storedSize(mono), 0u);
  EXPECT_EQ(storedSize(color), 0u);

  // Bit 0x40 alone means the same.
  std::strcpy(entry.tcMonoName, mono);
  // Only the size of 3 matters here, not the bytes. The colour name is still empty from the call
  // before, so this step covers an entry with a mono file alone.
  DrvSetPrinterData(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>(mono), REG_BINARY,
                    reinterpret_cast<LPBYTE>(entry.tcMonoName), 3);
  record.gui.ulWMType = 0x40;
  ClearWatermarkFileValues(kPrinter, &record, &entry);
  EXPECT_EQ(storedSize(mono), 0u);
}

}  // namespace
