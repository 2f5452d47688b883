// The printer build's settings record as bytes: the template's stored
// values, the validity rule, the views that share bytes, and a field table
// that covers every byte of the record once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui16/devmode.h"
#include "ui16/record_fields.h"

namespace {

uint32_t At(const QLDEVMODE& r, size_t at, size_t width) {
  const auto* b = reinterpret_cast<const uint8_t*>(&r);
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= uint32_t(b[at + i]) << (8 * i);
  return v;
}

TEST(PrinterRecordTest, TheTemplateHoldsItsValuesAtTheirStoredOffsets) {
  struct Row {
    size_t at, width;
    uint32_t value;
  };
  const Row rows[] = {
      {32, 2, 0x0400},    {34, 2, 0x0A24},      {36, 2, 148},         {38, 2, 2251},   {40, 4, 0xE70F},
      {44, 2, 1},         {46, 2, 9},           {52, 2, 100},         {54, 2, 1},      {56, 2, 1025},
      {58, 2, 600},       {64, 2, 600},         {66, 2, 2},           {148, 4, 0xCACA0001},
      {224, 4, 10},       {244, 4, 1200},       {264, 4, 1},          {418, 2, 1025},  {420, 2, 0xFFFF},
      {426, 2, 1},        {428, 2, 1},          {432, 2, 1025},       {434, 2, 0xFFFF}, {442, 2, 1025},
      {444, 2, 0xFFFF},   {489, 2, 172},        {497, 2, 1},          {515, 4, 0x20010}, {558, 2, 1},
      {564, 2, 620},      {566, 2, 1025},       {574, 2, 0xFFFF},     {593, 2, 340},   {691, 4, 1},
      {695, 4, 1248},     {699, 4, 460},        {1783, 2, 0xFFFF},    {1931, 4, 0},    {1935, 4, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(At(DefaultDevMode, row.at, row.width), row.value) << "offset " << row.at;
  EXPECT_STREQ(DefaultDevMode.dm.dmDeviceName, "Velloran Imaging");
  EXPECT_STREQ(reinterpret_cast<const char*>(&DefaultDevMode) + 160, "Courier");
  EXPECT_STREQ(reinterpret_cast<const char*>(&DefaultDevMode) + 192, "Arial");
  // The reserved bytes and the maker area stay zero.
  for (size_t i = 621; i < 691; ++i) ASSERT_EQ(At(DefaultDevMode, i, 1), 0u) << i;
  for (size_t i = 1939; i < QLDEVMODE_SIZE; ++i) ASSERT_EQ(At(DefaultDevMode, i, 1), 0u) << i;
}

TEST(PrinterRecordTest, OnlyThisBuildsPrivatePartIsValid) {
  struct Case {
    const char* name;
    void (*spoil)(QLDEVMODE&);
    const char* why;
  };
  const Case cases[] = {
      {"template", [](QLDEVMODE&) {}, nullptr},
      {"maker version not tested", [](QLDEVMODE& r) { r.gui.gui_info.OEMData.ulOEMVersion = 7; }, nullptr},
      {"short extra", [](QLDEVMODE& r) { r.dm.dmDriverExtra = 2250; }, "dmSize + dmDriverExtra below 2399"},
      {"fax-sized extra is enough", [](QLDEVMODE& r) { r.dm.dmDriverExtra = 2321; }, nullptr},
      {"version", [](QLDEVMODE& r) { r.gui.ulVersion = 0xCACA0002; }, "ulVersion is not 0xCACA0001"},
      {"fax build's maker offset", [](QLDEVMODE& r) { r.gui.gui_info.OEMData.ulOEMOffset = 848; },
       "ulOEMOffset is not 1248"},
      {"maker size", [](QLDEVMODE& r) { r.gui.gui_info.OEMData.ulOEMSize = 860; }, "ulOEMSize is not 460"},
  };
  for (const Case& c : cases) {
    QLDEVMODE r = DefaultDevMode;
    c.spoil(r);
    const char* why = "unset";
    EXPECT_EQ(IsValidDevMode(&r, &why), c.why == nullptr) << c.name;
    if (c.why == nullptr)
      EXPECT_EQ(why, nullptr) << c.name;
    else
      EXPECT_STREQ(why, c.why) << c.name;
  }
  EXPECT_FALSE(IsValidDevMode(nullptr));
}

TEST(PrinterRecordTest, TextAndImageWatermarksShareTheirBytes) {
  QLDEVMODE r = DefaultDevMode;
  std::memset(r.gui.wcWMOverlayName, 'x', sizeof r.gui.wcWMOverlayName);
  std::memcpy(r.gui.wcWMOverlayName + 64, "Tail", 5);
  EXPECT_STREQ(r.gui.wcWMFace, "Tail");  // the face is the last 32 bytes of the file name
  r.gui.ulWMWidth = 0x11223344;
  r.gui.ulWMLength = 0x55667788;
  r.gui.usWMPlacement = 0xFFFE;
  r.gui.sWMResolution = 300;
  EXPECT_EQ(At(r, 388, 4), 0x11223344u);
  EXPECT_EQ(uint32_t(r.gui.ulWMPtSize), 0x11223344u);
  EXPECT_EQ(uint32_t(r.gui.ulWMAngle), 0x55667788u);
  EXPECT_EQ(int(r.gui.sWMBold), -2);
  EXPECT_EQ(int(r.gui.sWMCharSet), 300);
  EXPECT_EQ(At(r, 290, 2), 300u);

  // The insert-page list and the exception data are one area.
  GuiInfo(&r)->sInsertPages[1] = 0x0302;
  EXPECT_EQ(GuiInfo(&r)->ExceptionData[2], 0x02);
  EXPECT_EQ(At(r, 1313, 2), 0x0302u);
  GuiInfo(&r)->sOCMValueIndex[3] = 42;
  EXPECT_EQ(int(GuiInfo(&r)->sPJLValueIndex[3]), 42);
  EXPECT_EQ(At(r, 1101, 2), 42u);
}

TEST(PrinterRecordTest, FieldsAtOddOffsetsAreReadAndWrittenWhole) {
  QLDEVMODE r = DefaultDevMode;
  r.gui.ulColorMode = 0xA1B2C3D4;
  r.gui.ulLanguageFeatures = 0x01020304;
  r.gui.lBindLongBack = -5;
  GuiInfo(&r)->DeviceInfo.dwTotalMemory = 0xDEADBEEF;
  GuiInfo(&r)->State.lpPrompt = 77;
  EXPECT_EQ(At(r, 467, 4), 0xA1B2C3D4u);
  EXPECT_EQ(At(r, 515, 4), 0x01020304u);
  EXPECT_EQ(At(r, 605, 4), 0xFFFFFFFBu);
  EXPECT_EQ(At(r, 1927, 4), 0xDEADBEEFu);
  EXPECT_EQ(At(r, 1935, 4), 77u);
}

TEST(PrinterRecordTest, RunTimeSlotsAreClearedAndCopiedTogether) {
  QLDEVMODE a = DefaultDevMode, b = DefaultDevMode;
  GuiInfo(&a)->State = {11, 12};
  CopyRunTimeSlots(GuiInfo(&b), GuiInfo(&a));
  EXPECT_EQ(uint32_t(GuiInfo(&b)->State.lpPrint), 11u);
  EXPECT_EQ(uint32_t(GuiInfo(&b)->State.lpPrompt), 12u);
  ClearRunTimeSlots(&b);
  EXPECT_EQ(std::memcmp(&b, &DefaultDevMode, sizeof b), 0);
}

size_t Width(const RecordField& f) {
  switch (f.view) {
    case kS16: case kU16: case kHex16: return 2;
    case kS32: case kU32: case kHex32: return 4;
    case kText: case kBytes: return f.count;
    case kShorts: return 2 * f.count;
    case kCommands: return 4 * f.count;
    case kHidden: return 0;
  }
  return 0;
}

TEST(PrinterRecordTest, TheFieldTableShowsEveryByteOnceInRecordOrder) {
  std::vector<int> shown(QLDEVMODE_SIZE, 0);
  size_t last = 0;
  for (const RecordField& f : kRecordFields) {
    EXPECT_GE(f.at, last) << f.name;
    last = f.at;
    EXPECT_EQ(f.offset, f.at) << f.name;
    for (size_t i = 0; i < Width(f); ++i) {
      ASSERT_LT(f.at + i, shown.size()) << f.name;
      ++shown[f.at + i];
    }
  }
  for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], 1) << "byte " << i;
}

}  // namespace
