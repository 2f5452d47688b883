// What an application learns of a printer of each sample model through
// the GDI layer (its capabilities, escapes and settings calls), and a
// cover-page recording made through it.
#include "host_fixture.h"

namespace imgdrv::hosttest {
namespace {

using namespace metstream;

class DeviceContextTest : public HostFixture, public ::testing::WithParamInterface<SampleModel> {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetUpPrinter(GetParam().printer, GetParam().model, "LPT1:");
    dc_ = CreateDC(nullptr, GetParam().printer, nullptr, nullptr);
    ASSERT_NE(dc_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
    HostFixture::TearDown();
  }
  HDC dc_ = nullptr;
};

TEST_P(DeviceContextTest, TheCapabilitiesAreThoseOfThePrintablePage) {
  EXPECT_EQ(GetDeviceCaps(dc_, TECHNOLOGY), DT_RASPRINTER);
  const int res = GetDeviceCaps(dc_, LOGPIXELSX);
  ASSERT_GT(res, 0);
  EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSY), res);
  const int width = GetDeviceCaps(dc_, HORZRES), height = GetDeviceCaps(dc_, VERTRES);
  const int physWidth = GetDeviceCaps(dc_, PHYSICALWIDTH), physHeight = GetDeviceCaps(dc_, PHYSICALHEIGHT);
  EXPECT_GT(width, 0);
  EXPECT_LE(width, physWidth);
  EXPECT_LE(height, physHeight);
  const int d = 1000 * res / 254;
  EXPECT_EQ(GetDeviceCaps(dc_, HORZSIZE), width * 100 / d);
  EXPECT_EQ(GetDeviceCaps(dc_, VERTSIZE), height * 100 / d);
  EXPECT_EQ(GetDeviceCaps(dc_, RASTERCAPS), 0x6EB9);
  EXPECT_EQ(GetDeviceCaps(dc_, NUMCOLORS), 8);

  char technology[16] = {};
  EXPECT_EQ(Escape(dc_, GETTECHNOLOGY, 0, nullptr, technology), 1);
  EXPECT_STREQ(technology, "Raster");
  const int nextBand = NEXTBAND;
  EXPECT_EQ(Escape(dc_, QUERYESCSUPPORT, sizeof nextBand, reinterpret_cast<LPCSTR>(&nextBand), nullptr), 1);
  EXPECT_EQ(Escape(dc_, SETCOPYCOUNT, 0, nullptr, nullptr), 0);  // no count given

  EXPECT_GT(DeviceCapabilities(GetParam().printer, "LPT1:", DC_PAPERS, nullptr, nullptr), 0);
  EXPECT_EQ(DeviceCapabilities(GetParam().printer, "LPT1:", DC_SIZE, nullptr, nullptr), 148);
  EXPECT_EQ(DeviceCapabilities(GetParam().printer, "LPT1:", DC_DATATYPE_PRODUCED, nullptr, nullptr), 2);
  const LONG size = DocumentProperties(nullptr, nullptr, const_cast<LPSTR>(GetParam().printer), nullptr, nullptr, 0);
  EXPECT_GT(size, 148);
  std::vector<BYTE> record(static_cast<size_t>(size));
  EXPECT_EQ(DocumentProperties(nullptr, nullptr, const_cast<LPSTR>(GetParam().printer),
                               reinterpret_cast<DEVMODE*>(record.data()), nullptr, DM_COPY),
            1);
  EXPECT_STREQ(reinterpret_cast<const DEVMODE*>(record.data())->dmDeviceName, GetParam().printer);
}

// The pages-per-sheet choices reach the application: every model offers
// 1 to 9 and 16, an image model 12 and 25 besides.
TEST_P(DeviceContextTest, ThePagesPerSheetChoicesAreListed) {
  const char* printer = GetParam().printer;
  const DWORD n = DeviceCapabilities(printer, "LPT1:", DC_NUP, nullptr, nullptr);
  ASSERT_TRUE(n == 7 || n == 9) << n;
  std::vector<LONG> list(n, -1);
  EXPECT_EQ(DeviceCapabilities(printer, "LPT1:", DC_NUP, reinterpret_cast<LPSTR>(list.data()), nullptr), n);
  const std::vector<LONG> expected =
      n == 9 ? std::vector<LONG>{1, 2, 4, 6, 8, 9, 12, 16, 25} : std::vector<LONG>{1, 2, 4, 6, 8, 9, 16};
  EXPECT_EQ(list, expected);
}

// The application's count and answer are ints; the driver's are 16-bit.
TEST_P(DeviceContextTest, TheCopyCountIsKeptWhole) {
  const int copies = 300;
  int kept = -1;
  EXPECT_EQ(Escape(dc_, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), &kept), 1);
  EXPECT_EQ(kept, 300);
  KeepPrintedJobs(GetParam().printer);
  EXPECT_EQ(PrintDocument(dc_, "Copies", nullptr, 1), 1);
  EXPECT_EQ(RecordOf<MetJobHeader>(Parse(JobData()), kMetJobHeader).copies, 300);
}

TEST_P(DeviceContextTest, TheCopyCountIsConvertedForTheDriver) {
  auto set = [&](int copies) {
    int kept = -1;  // the whole int is the answer
    EXPECT_EQ(Escape(dc_, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), &kept), 1) << copies;
    return kept;
  };
  EXPECT_EQ(set(3), 3);
  const int most = set(32767);
  EXPECT_GT(most, 1);
  EXPECT_EQ(set(40000), most) << "more than 16 bits hold is the most the driver takes";
  EXPECT_EQ(set(65539), most);
  EXPECT_EQ(set(0), 1);
  EXPECT_EQ(set(-5), 1);
  // A 16-bit count of an application that gives two bytes is taken too.
  const SHORT two = 7;
  int kept = -1;
  EXPECT_EQ(ExtEscape(dc_, SETCOPYCOUNT, sizeof two, reinterpret_cast<LPCSTR>(&two), sizeof kept,
                      reinterpret_cast<LPSTR>(&kept)),
            1);
  EXPECT_EQ(kept, 7);
}

// The cover-page program's job: escape 4999 right after StartDoc makes the
// job a recording of one page into the file it prints to.
TEST_P(DeviceContextTest, ACoverPageRecording) {
  DOCINFOA doc{int(sizeof(DOCINFOA)), "MAKE COVER PAGE", "C:\\OUT\\coverpage.WM", nullptr, 0};
  ASSERT_GT(StartDoc(dc_, &doc), 0);
  const LONG size[2] = {1700, 2200};
  EXPECT_EQ(Escape(dc_, 4999, sizeof size, reinterpret_cast<LPCSTR>(size), nullptr), 1);
  ASSERT_GT(StartPage(dc_), 0);
  DrawPage(dc_);
  ASSERT_GT(EndPage(dc_), 0);
  ASSERT_GT(EndDoc(dc_), 0);
  EXPECT_TRUE(Jobs().empty());  // delivered into its file
  const auto r = Dump({Linux("C:\\OUT\\coverpage.WM")});
  EXPECT_EQ(r.code, 0) << r.out;
  // The page size record, the drawing (a rectangle, a line, an ellipse's
  // point list and output record, and the text: its opaque background, its
  // glyph set with the 10 different glyphs of its characters and the text
  // record; a recording has no device font list) and the end record.
  EXPECT_NE(r.out.find("recording: 19 record(s), 1 page(s), ended, 0 problem(s)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("MetText(16) sub=0 len=262 bounds=120,450,"), std::string::npos) << r.out;
  const auto pageSize = RecordOf<MetPageSize>(Parse(Read("C:\\OUT\\coverpage.WM")), kMetPageSize);
  EXPECT_EQ(pageSize.width, 1700);
  EXPECT_EQ(pageSize.height, 2200);
}

INSTANTIATE_TEST_SUITE_P(SampleModels, DeviceContextTest, ::testing::ValuesIn(kSampleModels),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
}  // namespace imgdrv::hosttest
