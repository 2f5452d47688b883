// Whole jobs as the driver runs them: start, pages, end, for the fax model
// and the PJL model; and the output-module job data of the settings.
#include <gtest/gtest.h>

#include "job_driver_loop.h"
#include "job_test_support.h"
#include "ui16/ocm_job_data.h"

namespace {

using jobtest::DriverLoop;
using jobtest::JobRoot;
using jobtest::LoadedModel;
using jobtest::Packed;

class WholeJobTest : public JobRoot {};

TEST_F(WholeJobTest, AFaxJobWithItsCoverPage) {
  Plan({"fax=+49 30 1234", "fax=0301 555", "cover=1"});
  QLDEVMODE record = FaxRecord();
  DriverLoop loop(&record);
  ASSERT_EQ(loop.StartDoc("Invoice 7"), JOB_STARTED);
  const auto* header = reinterpret_cast<const ui16::ocm_data*>(loop.header.data());
  EXPECT_EQ(Packed(header->ReceiveInfoCount), 2);
  EXPECT_STREQ(header->ReceiveInfo[0].Fax, "+49 30 1234");
  EXPECT_STREQ(header->ReceiveInfo[1].Fax, "0301 555");
  EXPECT_EQ(Packed(loop.watermark()->sWMType), 0x24);

  // The cover page comes first: a blank A4 front side that carries the
  // cover page's watermark; then the document's pages.
  EXPECT_EQ(loop.Pages(3), (std::vector<std::string>{"B 1025 9", "P 1025 9 x1", "P 1025 9 x1", "P 1025 9 x1"}));
  EXPECT_TRUE(Traced("   <Blank Front Cover>\n"));
  for (const jobtest::Side& s : loop.sides) EXPECT_EQ(s.dataSize, ui16::kOcmDataSize);
  const PRINTJOB* job = ActiveJobState(GuiInfo(&record));
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->lPage, 3);

  ASSERT_EQ(loop.EndDoc(), JOB_DONE);
  EXPECT_EQ(loop.endData.size(), ui16::kOcmDataSize);
  EXPECT_EQ(Packed(loop.end.bBackCover), 0);
  EXPECT_EQ(Packed(GuiInfo(&record)->State.lpPrint), 0u);
  EXPECT_NE(FaxValue<DWORD>(FAX_VALUE_IDS), 0u);
}

TEST_F(WholeJobTest, ADuplexPjlJobWithCoverPaperChangeAndBackCover) {
  QLDEVMODE record = ColourRecord();
  record.dm.dmDuplex = 2;
  DDIGUIINFO& g = record.gui;
  g.sFrontCover = 2;
  g.sFrontBin = 2;
  g.sFrontDuplex = 0;
  g.sFrontMediaIndex = 2;
  g.sBackCover = 1;
  g.sBackBin = 5;
  g.sBackPaperSize = DMPAPER_LETTER;
  DriverLoop loop(&record);
  ASSERT_EQ(loop.StartDoc("Annual \"report\"", 16), JOB_STARTED);
  EXPECT_EQ(loop.startCalls, 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loop.header.data())),
            "@PJL JOB NAME=\"Annual report\"\r\n@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n"
            "@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=OFF\r\n@PJL SET RET=OFF\r\n@PJL SET EDGETOEDGE=OFF\r\n");

  std::vector<std::string> sides = loop.Pages(2);  // the cover and page 2 on Letter
  record.dm.dmPaperSize = DMPAPER_LEGAL;
  for (const std::string& s : loop.Pages(2)) sides.push_back(s);
  EXPECT_EQ(sides, (std::vector<std::string>{"P 2 1 x1 THICK", "B 1025 1", "P 1025 1 x1", "B 1025 1",
                                             "P 1025 5 x1", "P 1025 5 x1"}));
  for (const jobtest::Side& s : loop.sides) EXPECT_EQ(s.dataSize, 0u);  // no sheet data on this road

  ASSERT_EQ(loop.EndDoc(4), JOB_DONE);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loop.endData.data())), "@PJL EOJ\r\n");
  EXPECT_EQ(Packed(loop.end.bBackCover), 1);
  EXPECT_EQ(Packed(loop.end.sBin), 5);
  EXPECT_EQ(Packed(loop.end.sPaper), DMPAPER_LETTER);
  EXPECT_EQ(Packed(GuiInfo(&record)->State.lpPrint), 0u);
}

class OcmJobDataTest : public JobRoot {
 protected:
  ui16::ocm_data Fill(QLDEVMODE* record) {
    LoadedModel model(jobtest::kColourModelFile);
    ui16::ocm_data d;
    std::memset(&d, 0xA5, sizeof d);
    devmode2ocmdata(jobtest::kColourPrinter, record, &d, model.info);
    return d;
  }
  void StorePath(const char* name, const std::string& path) {
    DrvSetPrinterData(const_cast<LPSTR>(jobtest::kColourPrinter), const_cast<LPSTR>(name), REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char*>(path.c_str())), DWORD(path.size() + 1));
  }
};

TEST_F(OcmJobDataTest, TheSettingsAndTheModelsValues) {
  QLDEVMODE r = ColourRecord();
  GUI_INFO& gui = *GuiInfo(&r);
  gui.tcModelName[0] = '\0';
  gui.dwColorFormat = 3;
  gui.sScreening = 1;
  gui.sGeneralOption[0] = 1;
  gui.sResolution = 1;
  gui.dwOCMFlags = 0x8001;
  gui.sOCMData1 = -2;
  gui.sOCMData4 = 7;
  r.gui.sContrast = -20;
  r.gui.sBrightness = 15;
  gui.sProfile = 2;
  gui.sScreen = 1;
  StorePath("Profile", "C:\\WINDOWS\\SYSTEM\\COLOR\\office.icc");
  StorePath("Screen", "C:\\WINDOWS\\SYSTEM\\fine.ht");

  ui16::ocm_data expected;
  std::memset(&expected, 0, sizeof expected);
  std::strcpy(expected.model_name, "VERANTO C5200");  // looked up for the printer
  std::strcpy(expected.xpi_name, jobtest::kColourModelFile);
  expected.dwColorFormat = 3;
  expected.sScreening = 2;
  expected.dwGeneralOption[0] = 0x12;
  // Text, image and graphics values of this model are colour commands, not
  // output-module values: their first rows' command offsets.
  LoadedModel model(jobtest::kColourModelFile);
  const PRNINFO* info = model.info;
  expected.dwTextOption[0] = info->lpColorValues[info->lpTextColorOptions[0].sValueIndex].dwOCMValue;
  expected.dwImageOption[0] = info->lpColorValues[info->lpImageColorOptions[0].sValueIndex].dwOCMValue;
  expected.dwGraphicsOption[0] = info->lpColorValues[info->lpGraphicsColorOptions[0].sValueIndex].dwOCMValue;
  expected.sProfile = 2;
  std::strcpy(expected.profile_name, "C:\\WINDOWS\\SYSTEM\\COLOR\\office.icc");
  expected.sScreen = 1;
  std::strcpy(expected.screen_name, "C:\\WINDOWS\\SYSTEM\\fine.ht");
  expected.sXResolution = 1200;
  expected.sYResolution = 1200;
  expected.sContrast = -20;
  expected.sBrightness = 15;
  expected.dwFlags = 0x8001;
  expected.sData1 = -2;
  expected.sData4 = 7;

  const ui16::ocm_data got = Fill(&r);
  EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
  EXPECT_STREQ(got.model_name, "VERANTO C5200");
  EXPECT_STREQ(got.profile_name, expected.profile_name);
  EXPECT_EQ(Packed(got.dwGeneralOption[0]), 0x12u);
  EXPECT_STREQ(gui.tcModelName, "VERANTO C5200");  // and kept in the settings
}

TEST_F(OcmJobDataTest, ChoicesOutsideTheModelsTablesAndLongPaths) {
  QLDEVMODE r = ColourRecord();
  GUI_INFO& gui = *GuiInfo(&r);
  gui.sScreening = 9;
  gui.sResolution = -1;
  gui.sGeneralOption[0] = 40;
  gui.sProfile = 1;  // the stored profile is not used
  gui.sScreen = 1;
  StorePath("Profile", "C:\\WINDOWS\\SYSTEM\\office.icc");
  const std::string longPath = "C:\\WINDOWS\\SYSTEM\\" + std::string(190, 's') + ".ht";
  StorePath("Screen", longPath);
  const ui16::ocm_data got = Fill(&r);
  EXPECT_EQ(Packed(got.sScreening), 0);
  EXPECT_EQ(Packed(got.sXResolution), 0);
  EXPECT_EQ(Packed(got.dwGeneralOption[0]), 0u);
  EXPECT_EQ(Packed(got.sProfile), 1);
  EXPECT_STREQ(got.profile_name, "");
  EXPECT_EQ(Packed(got.sScreen), 1);
  EXPECT_STREQ(got.screen_name, "");  // a path that does not fit is left out, not cut
  EXPECT_TRUE(Traced("ERROR: Screen path too long (" + std::to_string(longPath.size()) + ")\n"));
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&got);
  for (size_t i = ui16::kOcmDataPrinterSize; i < sizeof got; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

}  // namespace
