// The page geometry the driver asks for, from the record's model or from
// the running job's.
#include <cstring>
#include <vector>

#include "gui_test_support.h"
#include "ui16/job.h"
#include "ui16/ocm_data.h"
#include "win/handles.h"

namespace {

using guitest::GuiTest;

class GeometryTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
    record_ = Defaults("Office Fax");
  }
  POINT Size(SHORT paper, SHORT orientation, LONG expectedAnswer = 1) {
    POINT p = {-1, -1};
    EXPECT_EQ(PhysPageSize(&record_.gui, paper, orientation, &p), expectedAnswer);
    return p;
  }
  QLDEVMODE record_;
};

TEST_F(GeometryTest, PhysicalPageSizeInPixels) {
  record_.gui.ulResolution = 300;
  record_.dm.dmPaperWidth = 2100;
  record_.dm.dmPaperLength = 2970;
  POINT p = Size(256, 1);
  EXPECT_EQ(p.x, 2480);  // (2100 x 300 + 127) / 254
  EXPECT_EQ(p.y, 3508);
  p = Size(256, 2);
  EXPECT_EQ(p.x, 3508);
  EXPECT_EQ(p.y, 2480);

  // A user size without both lengths is the locale's default paper.
  record_.dm.dmPaperWidth = 0;
  p = Size(256, 1);
  EXPECT_EQ(p.x, (2162 * 300 + 127) / 254);
  EXPECT_EQ(p.y, (3056 * 300 + 127) / 254);
  p = Size(5, 1);
  EXPECT_EQ(p.y, (3556 * 300 + 127) / 254);

  EXPECT_EQ(PhysPageSize(&record_.gui, 9, 1, nullptr), 0);
}

TEST_F(GeometryTest, AModelThatCannotBeOpenedAnswersZero) {
  std::strcpy(record_.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\GONE.XPI");
  Size(9, 1, 0);
  EXPECT_TRUE(Traced("ERROR: _open(C:\\WINDOWS\\SYSTEM\\GONE.XPI) failed in GuiGetPhysPageSize\n"));
  POINT p;
  EXPECT_EQ(PrintingOffset(&record_.gui, 9, 1, &p), 0);
  EXPECT_TRUE(Traced("failed in GuiGetPrintingOffset\n"));
  // Edge to edge needs no model.
  record_.gui.sEdgeToEdge = 1;
  EXPECT_EQ(PrintingOffset(&record_.gui, 9, 1, &p), 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST_F(GeometryTest, PrintingOffsetFromTheMarginRows) {
  POINT p = {};
  ASSERT_EQ(PrintingOffset(&record_.gui, 9, 1, &p), 1);
  EXPECT_EQ(p.x, 16 * 100 / 200);  // rows in dots at 200 per inch, the record at 100
  EXPECT_EQ(p.y, 8);
  record_.gui.ulResolution = 400;
  ASSERT_EQ(PrintingOffset(&record_.gui, -9, 1, &p), 1);
  EXPECT_EQ(p.x, 32);
  ASSERT_EQ(PrintingOffset(&record_.gui, 3, 1, &p), 1);  // no row: the fallback row
  EXPECT_EQ(p.x, 100);
}

TEST_F(GeometryTest, ARunningJobLendsItsModel) {
  // A job started through the module's export keeps its model file open,
  // and the query functions use it even when the record's file is gone.
  auto startJob = reinterpret_cast<decltype(&GUISTARTJOB)>(GetProcAddress(module_, MAKEINTRESOURCE(GUI_ORD_STARTJOB)));
  auto endJob = reinterpret_cast<decltype(&GUIENDJOB)>(GetProcAddress(module_, MAKEINTRESOURCE(GUI_ORD_ENDJOB)));
  ASSERT_NE(startJob, nullptr);
  ASSERT_NE(endJob, nullptr);
  std::vector<BYTE> data(ui16::kOcmDataSize);
  JOBINFO job{};
  job.sSize = sizeof job;
  job.dwDataSize = DWORD(data.size());
  ASSERT_EQ(startJob(&record_.gui, &record_.dm, COVER_PAGE_DOCUMENT, nullptr, data.data(), nullptr, &job),
            JOB_STARTED);
  std::strcpy(record_.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\GONE.XPI");
  POINT p;
  EXPECT_EQ(PhysPageSize(&record_.gui, 9, 1, &p), 1);
  EXPECT_EQ(PrintingOffset(&record_.gui, 9, 1, &p), 1);
  EXPECT_EQ(FontList(nullptr, 0, &record_.gui), 0);  // answered from the job's file: no fonts

  ENDINFO end{};
  end.sSize = sizeof end;
  end.dwDataSize = DWORD(data.size());
  ASSERT_EQ(endJob(&record_.gui, &record_.dm, data.data(), &end), JOB_DONE);
  EXPECT_EQ(PhysPageSize(&record_.gui, 9, 1, &p), 0);  // the job is over and the file gone

  // A slot that names no job state (an untyped one, as a stored record may
  // carry) is not taken for one.
  int other = 0;
  GuiInfo(&record_)->State.lpPrint = mfp::RegisterSlot(&other);
  EXPECT_EQ(PhysPageSize(&record_.gui, 9, 1, &p), 0);
  mfp::ReleaseSlot(GuiInfo(&record_)->State.lpPrint);
}

}  // namespace
