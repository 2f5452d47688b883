// The module's export table and GUIGETVALUE's selectors.
#include <cstring>
#include <string>

#include "gui_test_support.h"
#include "ui16/driver_files.h"
#include "ui16/stored_values.h"
#include "ui16/printer_data.h"
#include "ui16/xpi_source.h"
#include "win/gdi.h"
#include "win/handles.h"
#include "win/messages.h"
#include "win/profile.h"
#include "win/user.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace {

using guitest::GuiTest;

// The device names a top-level window heard WM_DEVMODECHANGE for.
std::vector<std::string> g_devmodeChanges;

// Only WM_DEVMODECHANGE is recorded; lParam is then the ANSI device name. emplace_back copies the
// characters, so an entry outlives the sender's buffer. Each message still goes on to
// DefWindowProcA, which the window needs to be created and destroyed normally.
LRESULT CALLBACK ListeningProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DEVMODECHANGE) g_devmodeChanges.emplace_back(reinterpret_cast<LPCSTR>(lParam));
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Looks each function up by name and by ordinal and requires the same address. A caller that
// imports by number would reach another function if the numbering moved, while lookups by name
// still passed.
TEST_F(GuiTest, ExportsKeepTheirOrdinals) {
  const struct {
    WORD ordinal;
    const char* name;
  } exports[] = {
      {11, "GUIENUMRESOLUTIONS"},   {100, "GUIBINADJUST"},       {101, "GUIBINNAMES"},
      {102, "GUIBINS"},             {104, "GUICOPIES"},          {105, "GUIDEFAULTS"},
      {106, "GUIDUPLEX"},           {109, "GUIFILEDEPENDENCIES"}, {110, "GUIGETFONTLIST"},
      {111, "GUIGETFONTPFM"},       {112, "GUIGETFONTSUBSTITUTIONS"},
      {113, "GUIGETPHYSPAGESIZE"},  {114, "GUIGETPRINTERDATA"},  {115, "GUIGETPRINTERMODEL"},
      {116, "GUIGETPRINTINGOFFSET"}, {117, "GUIGETVALUE"},       {118, "GUIMAXEXTENT"},
      {119, "GUIMINEXTENT"},        {120, "GUIMODIFY"},          {121, "GUIPAPERNAMES"},
      {122, "GUIPAPERSIZE"},        {123, "GUIPAPERS"},          {124, "GUIPRINTERDATA"},
      {126, "GUISETPRINTERDATA"},   {129, "GUITRUETYPE"},        {107, "GUIENDJOB"},
      {127, "GUISTARTJOB"},         {128, "GUISTARTPAGE"},
  };
  for (const auto& e : exports) {
    FARPROC byName = GetProcAddress(module_, e.name);
    // Stops at a missing name: without this, two failed lookups would both be null and compare
    // equal below.
    ASSERT_NE(byName, nullptr) << e.name;
    // MAKEINTRESOURCE puts the number in the low word of a pointer whose other bits are zero,
    // which is how GetProcAddress tells an ordinal from a name.
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(e.ordinal)), byName) << e.ordinal;
  }
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(108)), nullptr);  // not used

  QLDEVMODE r = DefaultDevMode;
  // decltype borrows the declared signature only. The call itself goes through the address found
  // under ordinal 104, so it also proves that the number leads to a working function.
  auto copies = reinterpret_cast<decltype(&GUICOPIES)>(GetProcAddress(module_, MAKEINTRESOURCE(104)));
  auto binAdjust = reinterpret_cast<decltype(&GUIBINADJUST)>(GetProcAddress(module_, MAKEINTRESOURCE(100)));
  EXPECT_EQ(copies(&r.gui), 0x7FFF);
  EXPECT_EQ(binAdjust(&r.gui), 256);
  // The answer follows the count of resident fonts in the record: 8 for the default record, and 8
  // + 4 = 12 once ulNumResFonts is 3.
  EXPECT_EQ(TrueType(&r.gui), 8);
  r.gui.ulNumResFonts = 3;
  EXPECT_EQ(TrueType(&r.gui), 12);
}

// Fills one record by hand and asks for it selector by selector. Many fields get a value of their
// own, so a selector that reads a neighbouring field is caught.
TEST_F(GuiTest, SelectorsAnswerTheirFields) {
  QLDEVMODE r = DefaultDevMode;
  std::strcpy(r.dm.dmDeviceName, "Office Fax");
  DDIGUIINFO& g = r.gui;
  g.sCollate = 0;
  g.sBookletPrint = 1;
  g.ulNumResFonts = 7;
  g.sMargins = 2;
  g.sMarginLeft = -3;
  g.sMarginRight = 4;
  g.sMarginTop = 5;
  g.sMarginBottom = 6;
  // Above 32767 on purpose for an unsigned field: read as a signed 16-bit number it would come
  // back as 40000 - 65536 = -25536.
  g.usCenterMargin = 40000;
  g.usOuterMargin = 8;
  g.sLanguageLevel = 3;
  g.sBitmapFonts = 1;
  g.ulLanguageFeatures = 0x41;
  g.ulDefaultFontSize = 11;
  g.ulHalftone = 1;
  g.ulResolution = 300;
  g.sRotate180 = 1;
  g.ulHalftoneDim = 16;
  // Needs more than 16 bits and a sign. Cut to a signed 16-bit value it would be answered as
  // -4464.
  g.lBindLong = -70000;
  g.lBindShort = 9;
  g.ulColorMode = 1;
  g.sNoPJL = 1;
  g.sBlackText = 1;
  g.sNumColors = 2;
  g.sReverseOrder = 1;
  g.sMaxPSPageFeature = 12;
  g.sPageBorderWidth = 13;
  g.sDoNotReportFonts = 0;
  g.sContrast = -20;
  g.sBrightness = 21;
  g.sHalftoneFrequency = 22;
  g.sHalftoneAngle = 45;
  g.sBackCover = 2;
  g.sBackDuplex = 0;
  // Each byte holds its own index, so an answer taken from this area shows the offset it was read
  // from.
  for (int i = 0; i < 72; ++i) g.bFuture[i] = BYTE(i);
  // Selectors are matched whole, not bit by bit: 0x00030000 answers 0 although 0x00010000 and
  // 0x00020000 are both known, and 0x01000001 has nothing to do with 0x01000000. With 0xFFFF in
  // the high word the low word is a byte offset into bFuture and the answer is a little-endian
  // 32-bit load, so offset 0 gives bytes 0, 1, 2, 3 as 0x03020100. Offset 0x48 is 72, just past
  // the area, and answers 0.
  const struct {
    DWORD selector;
    LONG_PTR answer;
  } cases[] = {
      {0x00000001, 1},       {0x00000002, 7},      {0x00000020, 1},      {0x00000021, -3},
      {0x00000022, 4},       {0x00000024, 5},      {0x00000028, 6},      {0x00000030, 40000},
      {0x00000031, 8},       {0x00000080, 3},      {0x00000200, 1},      {0x00000400, 7},
      {0x00000800, 0x41},    {0x00002000, 42},     {0x00008000, 11},     {0x00010000, 1},
      {0x00020000, 300},     {0x00100000, 1},      {0x00200000, 1},      {0x00800000, 16},
      {0x01000000, -70000},  {0x02000000, 9},      {0x08000000, 1},      {0x10000000, 1},
      {0x20000000, 1},       {0x40000000, 2},      {0x80000000, 1},      {0x01000001, 12},
      {0x01000004, 13},      {0x01000008, 0},      {0x10000001, -20},    {0x10000002, 21},
      {0x10000004, 22},      {0x10000008, 45},     {0xFFFF0000, 0x03020100},
      {0xFFFF0047, 0x00000047},  // byte 71 and the three bytes behind bFuture (zero)
      {0xFFFF0048, 0},       {0x00000008, 0},      {0x00000050, 0},      {0x00000060, 0},
      {0x00000061, 0},       {0x00400000, 0},      {0x01000014, 0},      {0x00030000, 0},
  };
  // EXPECT lets the loop go on after a failure, and std::hex prints the selector in the form the
  // table uses.
  for (const auto& c : cases) EXPECT_EQ(GetValue(c.selector, &g), c.answer) << std::hex << c.selector;

  // Selector 0 is answered without a record. A selector that needs a field answers 0 when the
  // record is null.
  EXPECT_EQ(GetValue(0, nullptr), 2321);
  EXPECT_EQ(GetValue(0x00000001, nullptr), 0);
  // Selector 0x2000 depends on two fields. sBackCover 2 with sBackDuplex 0 gave 42 in the table;
  // setting sBackDuplex makes it 1, and sBackCover 1 then makes it 0.
  g.sBackDuplex = 1;
  EXPECT_EQ(GetValue(0x00002000, &g), 1);
  g.sBackCover = 1;
  EXPECT_EQ(GetValue(0x00002000, &g), 0);
  // The answer is an address inside the caller's record, not a copy, so it is good only as long as
  // that record lives and shows later changes to it.
  EXPECT_EQ(GetValue(0x00004000, &g), reinterpret_cast<LONG_PTR>(g.wcDefaultFont));
  EXPECT_EQ(GetValue(0x00001000, &g), 0);  // no collation text
  std::strcpy(g.cCollatePJL, "QTY");
  // The same selector answered 0 while the text was empty, so a caller has to test for 0 before
  // using the answer as a string.
  EXPECT_EQ(GetValue(0x00001000, &g), reinterpret_cast<LONG_PTR>(g.cCollatePJL));
}

TEST_F(GuiTest, SelectorsThatReadThePrintersValues) {
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200", {"QLSCAN.DLL"});
  QLDEVMODE r = Defaults("Colour");
  // Both values are stored after r was filled and r is not passed along, so the answers below must
  // come from the printer's stored values and not from the record.
  SetMemory("Colour", 108);
  SetArbitraryMargins("Colour", 1);
  EXPECT_EQ(GetValue(0x00040000, &r.gui), 108);
  EXPECT_EQ(GetValue(0x04000000, &r.gui), 1);
  EXPECT_EQ(GetValue(0x00080000, &r.gui), 1);  // Letter
  // "0" means metric units. The same call with the same record now answers 9, DMPAPER_A4, so the
  // setting is looked up on each call.
  WriteProfileString("intl", "iMeasure", "0");
  EXPECT_EQ(GetValue(0x00080000, &r.gui), 9);

  // The installation named only QLSCAN.DLL; the answer is a pointer, carried in the LONG_PTR, to
  // the full path in the system directory.
  const char* scanner = reinterpret_cast<const char*>(GetValue(GUI_VALUE_SCANNER_PATH, &r.gui));
  ASSERT_NE(scanner, nullptr);
  EXPECT_STREQ(scanner, "C:\\WINDOWS\\SYSTEM\\QLSCAN.DLL");

  char own[DRIVER_PATH_SIZE] = {};
  // For this selector the record argument is an output buffer of DRIVER_PATH_SIZE characters,
  // hence the cast. The path is written there and the return value is its length without the
  // terminator.
  const LONG_PTR n = GetValue(GUI_VALUE_MODULE_PATH, reinterpret_cast<LPDDIGUIINFO>(own));
  EXPECT_EQ(n, LONG_PTR(std::strlen(own)));
  EXPECT_STREQ(own, "C:\\WINDOWS\\SYSTEM\\faxui16.DLL");

  // The halftone matrix comes from the model, its length from the model's
  // own width (4 x 4 x 32 bytes), whatever the record claims.
  r.gui.ulHalftoneDim = 1000;
  const BYTE* halftone = reinterpret_cast<const BYTE*>(GetValue(GUI_VALUE_HALFTONE, &r.gui));
  ASSERT_NE(halftone, nullptr);
  const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOC5200");
  XpiBytes src(xpi);
  // A second, separate parse of the same sample model supplies the reference matrix. The block
  // belongs to the test and is freed below.
  LPPRNINFO info = XpiLoadInfo(src);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::memcmp(halftone, info->lpusHalftone, 32), 0);  // the 16 entries of the matrix
  GlobalFreePtr(info);
  r.gui.ulHalftone = 1;
  // With ulHalftone at 1 the answer is the plain number 1 and no pointer, so a caller must not
  // dereference it unchecked.
  EXPECT_EQ(GetValue(GUI_VALUE_HALFTONE, &r.gui), 1);
}

TEST_F(GuiTest, SelectorsThatReadTheModelsColourProfileIds) {
  const std::string text = "model \"ICC\"\npdl pcl5\nicc-manufacturer 0x4D465020\nicc-model 0x80000001\nlanguage 9\n";
  std::vector<uint8_t> xpi;
  std::string error;
  // Compiles the model text into XPI bytes. A failure ends the test here and prints the compiler's
  // message, before an unusable model file is installed.
  ASSERT_TRUE(xpic::CompileXpi(text, ".", &xpi, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root_) + "/ICC.XPI", xpi.data(), xpi.size());
  coretest::InstallPrinter("Icc", "ICC", {{"ICC.XPI"}, "", "", ""});
  QLDEVMODE r = Defaults("Icc");
  EXPECT_EQ(GetValue(0x00000010, &r.gui), 0x4D465020);
  // The high bit is set, so as a LONG the value is -2147483647; widened to 64 bits it reads
  // 0xFFFFFFFF80000001, not 0x80000001.
  EXPECT_EQ(GetValue(0x00000040, &r.gui), LONG_PTR(LONG(0x80000001)));  // a 32-bit answer, sign-extended
  // They come from the printer's model, not from the record.
  std::strcpy(r.dm.dmDeviceName, "No Such Printer");
  // Only the device name in r has changed, so the 0 shows that the model is found through that
  // name and that an unknown printer has no id.
  EXPECT_EQ(GetValue(0x00000010, &r.gui), 0);
}

TEST_F(GuiTest, DefaultsAreBuiltForAThirtyTwoCharacterName) {
  // The name fills dmDeviceName without a terminator, and the defaults
  // overwrite the record it lies in.
  const std::string printer = "Thirty-two characters long name.";
  ASSERT_EQ(printer.size(), 32u);
  coretest::InstallSamplePrinter(root_, printer, "VERANTO7140");
  QLDEVMODE r = DefaultDevMode;
  // memcpy, because strcpy would put its terminator in a 33rd byte, which belongs to the field
  // behind dmDeviceName.
  std::memcpy(r.dm.dmDeviceName, printer.data(), 32);
  EXPECT_EQ(GetValue(GUI_VALUE_DEFAULTS, &r.gui), 1);
  // The length is given explicitly, since reading up to a terminator would run on into the next
  // field.
  EXPECT_EQ(std::string(r.dm.dmDeviceName, 32), printer);
  EXPECT_STREQ(r.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\VERANTO7140.XPI");
  EXPECT_EQ(r.dm.dmPrintQuality, 200);
  EXPECT_EQ(r.gui.ulResolution, 100u);
}

TEST_F(GuiTest, StoredSettingsCarryNoRunTimeLinks) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  QLDEVMODE r = Defaults("Office Fax");
  GUI_INFO* gi = GuiInfo(&r);
  // Non-zero markers in the four run-time slots. If they were zero already, a save that forgot to
  // clear them would still pass.
  gi->State.lpPrint = 11;
  gi->State.lpPrompt = 12;
  gi->FaxCoverPageInfo = 13;
  gi->SenderUserInfo = 14;
  EXPECT_EQ(SetPrinterData("Office Fax", &r), 1);
  EXPECT_EQ(coretest::Packed(gi->State.lpPrint), 11u);  // the caller's record is not changed

  QLDEVMODE back;
  // Zeroed first so that no byte compared by memcmp below is left undefined, whatever the read
  // fills in.
  std::memset(&back, 0, sizeof back);
  ASSERT_EQ(GetPrinterData("Office Fax", &back, nullptr), 1);
  // The expected record is the caller's with the run-time slots cleared; the whole-record
  // comparison then fails on a change to any other byte.
  QLDEVMODE expected = r;
  ClearRunTimeSlots(&expected);
  EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);

  EXPECT_EQ(SetPrinterData("No Such Printer", &r), 0);
  EXPECT_TRUE(Traced("ERROR: Unable to save devmode to the registry.\n"));
  EXPECT_EQ(GetPrinterData("No Such Printer", &back, nullptr), 0);

  char path[DRIVER_PATH_SIZE], model[MODEL_NAME_SIZE];
  // Takes the printer's name and fills two buffers: the path of the model file and the name the
  // model gives itself, which has a space the file name lacks.
  EXPECT_EQ(PrinterModel(path, "Office Fax", model), 1);
  EXPECT_STREQ(path, "C:\\WINDOWS\\SYSTEM\\VERANTO7140.XPI");
  EXPECT_STREQ(model, "VERANTO 7140");
  char deps[DRIVER_PATH_SIZE] = {};
  EXPECT_EQ(FileDependencies(&r.gui, deps), 1);
  // For this printer the model file is the one dependency, so the list equals the path found
  // above.
  EXPECT_STREQ(deps, path);
}

TEST_F(GuiTest, StoredSettingsBecomeTheEnvironmentAndWindowsHearOfThem) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  QLDEVMODE r = Defaults("Office Fax");
  GuiInfo(&r)->State.lpPrompt = 12;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ListeningProc;
  wc.lpszClassName = "DevModeListener";
  ASSERT_NE(RegisterClassA(&wc), 0);
  // A popup without a parent is a top-level window, the kind a broadcast reaches. It is never
  // shown.
  HWND listener = CreateWindowExA(0, "DevModeListener", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(listener, nullptr);
  // The list is global to this file, so names left by an earlier test have to go before the first
  // save.
  g_devmodeChanges.clear();

  EXPECT_EQ(SetPrinterData("Office Fax", &r), 1);
  // One save gives exactly one entry. The test pumps no messages, so the notice has arrived by the
  // time the call returns.
  EXPECT_EQ(g_devmodeChanges, std::vector<std::string>{"Office Fax"});
  QLDEVMODE kept, expected = r;
  ClearRunTimeSlots(&expected);
  ASSERT_EQ(GetEnvironment("Office Fax", &kept, sizeof kept), QLDEVMODE_SIZE);
  EXPECT_EQ(std::memcmp(&kept, &expected, sizeof kept), 0);

  // Not stored: the environment and the windows still have the change.
  EXPECT_EQ(SetPrinterData("No Such Printer", &r), 0);
  EXPECT_EQ(g_devmodeChanges, (std::vector<std::string>{"Office Fax", "No Such Printer"}));
  // A null buffer of size 0 asks for the length only; a full-sized answer proves that the
  // environment was set although the save failed.
  EXPECT_EQ(GetEnvironment("No Such Printer", nullptr, 0), QLDEVMODE_SIZE);
  // The window goes first, because a class cannot be unregistered while one of its windows exists.
  DestroyWindow(listener);
  UnregisterClassA("DevModeListener", nullptr);
}

TEST_F(GuiTest, CapabilityFunctionsAnswerForTheRecordsPrinter) {
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  QLDEVMODE r = Defaults("Colour");
  SHORT papers[16] = {};
  // A null buffer asks for the count alone; the second call fills the array and must give the same
  // count.
  EXPECT_EQ(Papers(&r.gui, nullptr), 6);
  EXPECT_EQ(Papers(&r.gui, papers), 6);
  EXPECT_EQ(papers[3], 300);
  LONG res[4] = {};
  EXPECT_EQ(EnumResolutions(&r.gui, res), 2);
  // Each resolution takes two LONGs, so two of them fill res[4] and index 2 starts the second
  // pair.
  EXPECT_EQ(res[2], 1200);
}

TEST_F(GuiTest, PrinterFontsOfTheModelAndTheStoredSubstitutions) {
  coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  QLDEVMODE r = Defaults("Colour");
  LONG groups[4] = {};
  EXPECT_EQ(FontList(nullptr, 0, &r.gui), 1);  // three small fonts make one group
  EXPECT_EQ(FontList(groups, 0, &r.gui), 1);
  EXPECT_EQ(groups[0], 1);
  // The first call, without a buffer, gives the size in bytes; the second must fill a buffer of
  // that size and return the same number.
  const LONG size = FontPfm(1, nullptr, 0, &r.gui);
  ASSERT_GT(size, 0);
  std::vector<BYTE> pfm(static_cast<size_t>(size));
  EXPECT_EQ(FontPfm(1, pfm.data(), 0, &r.gui), size);

  // sizeof counts the literal's own terminator as well: 6 + 6 + 1 = 13 bytes, and that last zero
  // ends the table.
  const char table[] = "Arial\0Swiss\0";
  SetFontSubs("Colour", table, sizeof table);
  char out[64] = {};
  EXPECT_EQ(FontSubstitutions(nullptr, "Colour", &r.gui), LONG(sizeof table));
  EXPECT_EQ(FontSubstitutions(out, "Colour", &r.gui), LONG(sizeof table));
  EXPECT_EQ(std::memcmp(out, table, sizeof table), 0);
  // The table is still stored, but a record that reports no resident fonts gets no substitutions.
  r.gui.ulNumResFonts = 0;
  EXPECT_EQ(FontSubstitutions(out, "Colour", &r.gui), 0);

  // A model file that cannot be opened answers 0.
  std::strcpy(r.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\GONE.XPI");
  EXPECT_EQ(FontList(nullptr, 0, &r.gui), 0);
  EXPECT_TRUE(Traced("ERROR: _open(C:\\WINDOWS\\SYSTEM\\GONE.XPI) failed in GuiGetFontList\n"));
  EXPECT_EQ(FontPfm(1, nullptr, 0, &r.gui), 0);
}

}  // namespace
