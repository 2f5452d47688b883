// ENABLE's two halves (the capability block and the device record),
// DISABLE, the device-record check every entry makes, and RESETDEVICE.
#include "device.h"
#include "driver_fixture.h"
#include "job.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

class EnableTest : public DriverFixture {};

TEST_F(EnableTest, TheCapabilityBlockFollowsTheResolutionAndTheFeatures) {
  struct Case {
    LONG resolution;  // GUIGETVALUE 0x20000
    DWORD features;   // ulLanguageFeatures
    SHORT logPixels, horzSize, vertSize;
    WORD text;
  } cases[] = {
      // 2380 x 3408 printable pixels (A4 less 50 on each side).
      {300, 0, 300, 201, 288, 0x19DF},
      {600, 0x100, 600, 100, 144, 0x39DF},
      {0, 0, 300, 201, 288, 0x19DF},  // no resolution: 300 dpi, no division by zero
  };
  for (const Case& c : cases) {
    gui_->values[kValResolution] = c.resolution;
    gui_->values[kValLanguageFeatures] = c.features;
    ASSERT_EQ(ENABLE(&info_, ENABLE_INQUIREINFO, kPrinter, "LPT1:", nullptr), 110) << c.resolution;
    EXPECT_EQ(info_.dpLogPixelsX, c.logPixels);
    EXPECT_EQ(info_.dpLogPixelsY, c.logPixels);
    EXPECT_EQ(info_.dpHorzRes, 2380);
    EXPECT_EQ(info_.dpVertRes, 3408);
    EXPECT_EQ(info_.dpHorzSize, c.horzSize) << c.resolution;
    EXPECT_EQ(info_.dpVertSize, c.vertSize) << c.resolution;
    EXPECT_EQ(info_.dpText, c.text);
    EXPECT_EQ(info_.dpMLoVpt.x, c.logPixels);
    EXPECT_EQ(info_.dpTwpVpt.y, -c.logPixels);
  }
  // The fixed part.
  EXPECT_EQ(info_.dpVersion, 0x0400);
  EXPECT_EQ(info_.dpTechnology, 2);
  EXPECT_EQ(info_.dpBitsPixel, 8);
  EXPECT_EQ(info_.dpPlanes, 3);
  EXPECT_EQ(info_.dpNumBrushes, -1);
  EXPECT_EQ(info_.dpNumPens, -1);
  EXPECT_EQ(info_.dpNumMarkers, 256);
  EXPECT_EQ(info_.dpNumFonts, 0);
  EXPECT_EQ(info_.dpNumColors, 8);
  EXPECT_EQ(info_.dpDEVICEsize, sizeof(PDEVICE));
  EXPECT_EQ(info_.dpCurves, 0x03FF);
  EXPECT_EQ(info_.dpLines, 0x00F3);
  EXPECT_EQ(info_.dpPolygonals, 0x01FD);
  EXPECT_EQ(info_.dpClip, 5);
  EXPECT_EQ(info_.dpRaster, 0x6EB9);
  EXPECT_EQ(info_.dpAspectX, 100);
  EXPECT_EQ(info_.dpAspectY, 100);
  EXPECT_EQ(info_.dpAspectXY, 141);
  EXPECT_EQ(info_.dpStyleLen, 1698);
  EXPECT_EQ(info_.dpMLoWin.x, 254);
  EXPECT_EQ(info_.dpMHiWin.x, 2540);
  EXPECT_EQ(info_.dpELoWin.x, 100);
  EXPECT_EQ(info_.dpEHiWin.x, 1000);
  EXPECT_EQ(info_.dpTwpWin.x, 1440);
  EXPECT_EQ(info_.dpDCManage, 1);
  EXPECT_EQ(info_.dpCaps1, 0x010C);
  EXPECT_EQ(info_.dpNumPalReg, 0);
  EXPECT_EQ(info_.dpPalReserved, 20);
  EXPECT_EQ(info_.dpColorRes, 0);
}

TEST_F(EnableTest, TheDeviceRecordHoldsTheSettingsAndThePage) {
  gui_->values[kValResolution] = 0;  // kept as it is in the record
  gui_->values[kValArbitraryMargins] = 1;
  gui_->values[kValExtra] = 0x55;
  gui_->values[kValBindLong] = -40;
  gui_->values[kValBindShort] = 30;
  DEVMODE landscape{};
  landscape.dmSize = sizeof landscape;
  landscape.dmFields = DM_ORIENTATION;
  landscape.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_EQ(Enable("LPT1:", &landscape), 1);
  const PDEVICE* d = Dev();
  EXPECT_EQ(d->sType, PDEVICE_TYPE);
  EXPECT_EQ(std::memcmp(d->cSignature, "QlIm", 4), 0);
  EXPECT_STREQ(d->szPort, "LPT1:");
  EXPECT_EQ(d->sResolution, 0);
  EXPECT_EQ(d->sArbitraryMargins, 1);
  EXPECT_EQ(d->ulExtraValue, 0x55u);
  EXPECT_EQ(d->sPrivateSize, GuiFake::kPrivateSize);
  EXPECT_EQ(reinterpret_cast<LPBYTE>(d->lpGui), reinterpret_cast<LPBYTE>(d->lpDevMode) + PUBLIC_SIZE);
  EXPECT_EQ(d->lpScratchTable, reinterpret_cast<LPBYTE>(d->lpGui) + GuiFake::kPrivateSize);
  EXPECT_STREQ(d->lpDevMode->dmDeviceName, kPrinter);
  EXPECT_EQ(d->lpDevMode->dmOrientation, DMORIENT_LANDSCAPE);
  // Landscape A4; the binding margins (long side on the bottom) are off the
  // printable page.
  EXPECT_EQ(d->ptPhysPage.x, 3508);
  EXPECT_EQ(d->ptPhysPage.y, 2480);
  EXPECT_EQ(d->rcPage.right, 3508 - 100 - 30);
  EXPECT_EQ(d->rcPage.bottom, 2480 - 100 - 40);
  EXPECT_EQ(d->sBindX, -40);
  EXPECT_EQ(d->sBindX2, -40);
  EXPECT_EQ(d->sBindY, 30);
  EXPECT_EQ(d->ulJobFlags, 0u);

  // A language that binds itself: the margins stay on the page, and the
  // binding options give the second margins and job flags.
  gui_->values[kValLanguageFeatures] = 0x40;
  gui_->values[kValBindOptions] = 7;
  gui_->values[kValBindSecond] = 12;
  ASSERT_EQ(Enable(), 1);
  EXPECT_EQ(Dev()->rcPage.right, 2480 - 100);
  EXPECT_EQ(Dev()->sBindX, -40);
  EXPECT_EQ(Dev()->sBindX2, 12);
  EXPECT_EQ(Dev()->sBindY2, 12);
  EXPECT_EQ(Dev()->ulJobFlags, 0xC0u);

  // Booklets have no binding margins.
  gui_->values[kValBooklet] = 1;
  ASSERT_EQ(Enable(), 1);
  EXPECT_EQ(Dev()->sBindX, 0);
  EXPECT_EQ(Dev()->sBindY, 0);
}

TEST_F(EnableTest, NoPrintablePageNoDevice) {
  gui_->pages.clear();  // the module knows no paper
  EXPECT_EQ(ENABLE(&info_, ENABLE_INQUIREINFO, kPrinter, "LPT1:", nullptr), 0);
  EXPECT_EQ(ENABLE(&info_, ENABLE_INQUIREINFO, nullptr, "LPT1:", nullptr), 0);
}

// What the first argument of an entry is taken for.
TEST_F(EnableTest, TheDeviceRecordCheck) {
  ASSERT_EQ(Enable(), 1);
  EXPECT_EQ(CheckPdevice(nullptr), kInvalidDevice);
  EXPECT_EQ(CheckPdevice(Dev()), kOwnDevice);

  // A cleared first word is repaired when the rest is intact.
  Dev()->sType = 0;
  EXPECT_EQ(CheckPdevice(Dev()), kOwnDevice);
  EXPECT_EQ(Dev()->sType, PDEVICE_TYPE);
  // With another private size it is taken for a memory bitmap.
  Dev()->sType = 0;
  Dev()->sPrivateSize = 12;
  EXPECT_EQ(CheckPdevice(Dev()), kMemoryBitmap);
  Dev()->sPrivateSize = GuiFake::kPrivateSize;
  Dev()->sType = PDEVICE_TYPE;
  // A wrong signature, or no settings, is no record of this driver.
  Dev()->cSignature[0] = 'X';
  EXPECT_EQ(CheckPdevice(Dev()), kInvalidDevice);
  Dev()->cSignature[0] = 'Q';
  LPDEVMODE settings = Dev()->lpDevMode;
  Dev()->lpDevMode = nullptr;
  EXPECT_EQ(CheckPdevice(Dev()), kInvalidDevice);
  Dev()->lpDevMode = settings;

  // GDI's memory bitmap.
  BYTE bits[16] = {};
  GDIBITMAP bitmap{};
  bitmap.bmWidth = 8;
  bitmap.bmHeight = 2;
  bitmap.bmWidthBytes = 2;
  bitmap.bmPlanes = 1;
  bitmap.bmBitsPixel = 1;
  bitmap.bmBits = bits;
  EXPECT_EQ(CheckPdevice(&bitmap), kMemoryBitmap);

  // DISABLE leaves nothing a later call could take for a device.
  Disable();
  const std::vector<std::max_align_t> zero = ZeroedRecord(sizeof(PDEVICE));
  EXPECT_EQ(std::memcmp(record_.data(), zero.data(), sizeof(PDEVICE)), 0);
  EXPECT_EQ(CheckPdevice(record_.data()), kInvalidDevice);
}

// An argument that is no device record answers each entry's failure, never
// success for drawing that was not made.
TEST_F(EnableTest, EntriesRefuseWhatIsNoDevice) {
  std::vector<std::max_align_t> cleared = ZeroedRecord(sizeof(PDEVICE));
  void* none = cleared.data();
  DRAWMODE mode{};
  const RECTS clip{0, 0, 10, 10};
  const POINTS points[2] = {{0, 0}, {5, 5}};
  DWORD colour = 0;
  EXPECT_EQ(BITBLT(none, 0, 0, nullptr, 0, 0, 5, 5, 0xCC0020, nullptr, &mode), FALSE);
  EXPECT_EQ(STRETCHBLT(none, 0, 0, 5, 5, nullptr, 0, 0, 5, 5, 0xCC0020, nullptr, &mode, &clip), 0);
  EXPECT_EQ(STRETCHDIBITS(none, 0, 0, 0, 5, 5, 0, 0, 5, 5, nullptr, nullptr, nullptr, 0xCC0020, nullptr, &mode, &clip),
            0);
  EXPECT_EQ(OUTPUT(none, OS_POLYLINE, 2, points, nullptr, nullptr, &mode, &clip), 0);
  EXPECT_EQ(SETDIBITSTODEVICE(none, 0, 0, 0, 5, &clip, &mode, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(PIXEL(none, 1, 1, 0, &mode), DDI_PIXEL_FAILED);
  EXPECT_EQ(REALIZEOBJECT(none, OBJ_PEN, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(COLORINFO(none, 0x123456, &colour), 0u);
  EXPECT_EQ(ENUMDFONTS(none, nullptr, nullptr, 0), 0);
  EXPECT_EQ(ENUMOBJ(none, 1, nullptr, 0), 0);
  EXPECT_EQ(SCANLR(none, 0, 0, 0, 0), -1);
  EXPECT_EQ(EXTTEXTOUT(none, 0, 0, &clip, "x", 1, nullptr, &mode, nullptr, nullptr, nullptr, 0), DDI_TEXT_FAILED);
  EXPECT_EQ(CONTROL(none, QUERYESCSUPPORT, nullptr, nullptr), 0);
  EXPECT_EQ(DISABLE(none), 0);
}

class ResetDeviceTest : public DriverFixture {
 protected:
  // A second device record, with `devMode` merged, as ResetDC makes it.
  PDEVICE* EnableNew(const DEVMODE* devMode) {
    newRecord_ = ZeroedRecord(info_.dpDEVICEsize);
    EXPECT_EQ(ENABLE(newRecord_.data(), 0, kPrinter, "LPT1:", devMode), 1);
    return reinterpret_cast<PDEVICE*>(newRecord_.data());
  }
  void TearDown() override {
    if (!newRecord_.empty()) DISABLE(newRecord_.data());
    DriverFixture::TearDown();
  }
  static DEVMODE Paper(SHORT paper, SHORT orientation) {
    DEVMODE dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    return dm;
  }
  std::vector<std::max_align_t> newRecord_;
};

TEST_F(ResetDeviceTest, ARunningJobMovesToTheNewRecord) {
  ASSERT_EQ(Enable(), 1);
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  const DEVMODE turned = Paper(GuiFake::kA4, DMORIENT_LANDSCAPE);
  PDEVICE* next = EnableNew(&turned);
  EXPECT_EQ(CONTROL(next, RESETDEVICE, Dev(), nullptr), 1);
  EXPECT_EQ(next->bPageSizeChanged, 0);  // turning the page is no other paper
  EXPECT_EQ(next->sJobState, JOB_RECORDING);
  EXPECT_EQ(next->lpDevMode->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(Dev()->sJobState, JOB_NONE);
  Disable();  // the old record gives nothing of the job away
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(CONTROL(next, NEWFRAME, nullptr, nullptr), 1);
  EXPECT_EQ(CONTROL(next, ENDDOC, nullptr, nullptr), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Parse(stream).pages, 2u);
  EXPECT_TRUE(Parse(stream).problems.empty());
  const auto second = RecordOf<MetPageHeader>(stream, kMetPageHeader, 1);
  EXPECT_EQ(second.physWidth, 3508);
  EXPECT_EQ(second.flags & 3, 2u);  // landscape
}

TEST_F(ResetDeviceTest, AnotherPaperIsAPageSizeChange) {
  ASSERT_EQ(Enable(), 1);
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  const DEVMODE letter = Paper(GuiFake::kLetter, DMORIENT_PORTRAIT);
  PDEVICE* next = EnableNew(&letter);
  EXPECT_EQ(CONTROL(next, RESETDEVICE, Dev(), nullptr), 1);
  EXPECT_EQ(next->bPageSizeChanged, 1);
  EXPECT_EQ(CONTROL(next, NEWFRAME, nullptr, nullptr), 1);
  EXPECT_EQ(next->bPageSizeChanged, 0);
  EXPECT_EQ(CONTROL(next, ENDDOC, nullptr, nullptr), 1);
  EXPECT_EQ(RecordOf<MetPageHeader>(Stream(), kMetPageHeader, 1).physWidth, 2550);
}

TEST_F(ResetDeviceTest, OnlyARecordOfThisDriverIsTakenOver) {
  ASSERT_EQ(Enable(), 1);
  PDEVICE* next = EnableNew(nullptr);
  EXPECT_EQ(CONTROL(next, RESETDEVICE, nullptr, nullptr), 0);
  EXPECT_EQ(CONTROL(next, RESETDEVICE, next, nullptr), 0);
  // Anything whose first word is 1 is not a device record.
  std::vector<std::max_align_t> other = ZeroedRecord(sizeof(PDEVICE));
  *reinterpret_cast<SHORT*>(other.data()) = 1;
  EXPECT_EQ(CONTROL(next, RESETDEVICE, other.data(), nullptr), 0);
  EXPECT_EQ(next->lpDevMode != nullptr, true);
}

}  // namespace
}  // namespace imgdrv::test
