// A document printed while the spool folder runs full: it fails with the
// reason, and nothing of it stays queued or reaches the port.
#include <sstream>

#include "host_fixture.h"
#include "small_disk.h"

namespace imgdrv::hosttest {
namespace {

class FullDiskTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetUpPrinter(kPrinter, "VERANTOP4100", "LPT1:");
    HoldJobs(kPrinter);  // spooling is what runs out of room here, not rendering
  }
  // A document of `pages` empty pages on a spool folder of its own with
  // `leave` bytes free: where it failed (as PrintDocument tells it), the
  // last error then, the jobs left, and whether the port got anything.
  mfp::test::SmallDiskRun Print(int pages, uint64_t leave) {
    return mfp::test::RunOnSmallDisk(
        Linux(mfp::kSpoolFolder), 1024 * 1024,
        [&] {
          std::ostringstream out;
          HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
          DOCINFOA doc{int(sizeof(DOCINFOA)), "Full", nullptr, nullptr, 0};
          SetLastError(0);
          int printed = StartDoc(dc, &doc) > 0 ? 1 : -1;
          for (int p = 0; p < pages && printed == 1; ++p)
            printed = StartPage(dc) <= 0 ? -2 : EndPage(dc) <= 0 ? -3 : 1;
          if (printed == 1 && EndDoc(dc) <= 0) printed = -4;
          out << printed << " " << GetLastError();
          if (printed != 1) AbortDoc(dc);
          DeleteDC(dc);
          const auto jobs = Jobs();
          out << " jobs " << jobs.size() << " port " << Exists("C:\\WINDOWS\\SPOOL\\PORTS\\LPT1.PRN");
          if (jobs.size() == 1)
            out << " pages " << jobs[0].pages.size() << " of " << Parse(Read(jobs[0].dataFile.c_str())).pages;
          return out.str();
        },
        leave);
  }
  static constexpr const char* kPrinter = "Laser P4100";
};

TEST_F(FullDiskTest, WithNoRoomAtAllThePageFailsWithTheReason) {
  const auto run = Print(1, 0);
  if (!run.ran) GTEST_SKIP() << run.why;
  EXPECT_EQ(run.answer, "-3 " + std::to_string(ERROR_DISK_FULL) + " jobs 0 port 0");
}

// Room for a part of the document, block by block up to room for all of
// it: somewhere on the way the pages' data still fits the blocks the job
// has while its page table needs one more. Whatever runs out, the document
// either prints whole or fails with nothing of it left.
TEST_F(FullDiskTest, ADocumentThatRunsOutOfRoomIsNotPrinted) {
  int failed = 0, whole = 0;
  for (uint64_t leave = 32 * 1024; leave <= 64 * 1024; leave += 4096) {
    const auto run = Print(196, leave);
    if (!run.ran) GTEST_SKIP() << run.why;
    const std::string failure = " " + std::to_string(ERROR_DISK_FULL) + " jobs 0 port 0";
    if (run.answer == "-3" + failure || run.answer == "-4" + failure) {
      ++failed;
    } else {
      // The document's pages and no other (no blank front cover first).
      EXPECT_EQ(run.answer, "1 0 jobs 1 port 0 pages 196 of 196") << leave << " bytes free";
      ++whole;
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace imgdrv::hosttest
