// A spool folder that runs full: a job whose data or page table could not
// be written whole is never delivered, and every call says why.
#include <sstream>
#include <string>

#include "small_disk.h"
#include "spool_test_support.h"

namespace mfp::test {
namespace {

class SpoolFullDiskTest : public SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    MakeFolder("C:\\OUT");
  }
  // The spool folder as a small file system of its own, in a child.
  SmallDiskRun OnFullSpoolFolder(const std::function<std::string()>& body, uint64_t leave = UINT64_MAX) {
    SmallDiskRun run = RunOnSmallDisk(Linux(kSpoolFolder), 256 * 1024, body, leave);
    return run;
  }
  static int Write(HPJOB job, const std::string& bytes) {
    return WriteSpool(job, const_cast<LPSTR>(bytes.data()), static_cast<int>(bytes.size()));
  }
};

// The job's data still fits the blocks it has, but its page table needs a
// new one: the pages after that are lost to the table.
TEST_F(SpoolFullDiskTest, APageTableThatCannotGrowFailsTheJob) {
  const SmallDiskRun run = OnFullSpoolFolder([] {
    std::ostringstream out;
    HPJOB job = OpenJob(const_cast<LPSTR>("C:\\OUT\\full.prn"), const_cast<LPSTR>("full"), nullptr);
    out << "open " << (job > 0) << "\n";
    Write(job, std::string(100, 'h'));
    FillUpTo(Linux(kSpoolFolder), 0);
    int firstFailure = 0;
    bool failedAfter = true;
    for (int page = 1; page <= 196; ++page) {
      const bool ok = StartSpoolPage(job) == 1 && Write(job, std::string(10, char('a' + page % 26))) == 10 &&
                      EndSpoolPage(job) == 1;
      if (!ok && firstFailure == 0) firstFailure = page;
      if (ok && firstFailure != 0) failedAfter = false;
    }
    out << "failed " << (firstFailure != 0) << " " << failedAfter << "\n";
    SetLastError(0);
    const int closed = CloseJob(job);
    out << "close " << closed << " " << GetLastError() << "\n";
    out << "delivered " << Exists("C:\\OUT\\full.prn") << "\n";
    out << "delete " << DeleteJob(job, 0) << " left " << Jobs().size() << "\n";
    return out.str();
  });
  if (!run.ran) GTEST_SKIP() << run.why;
  EXPECT_EQ(run.answer, "open 1\nfailed 1 1\nclose " + std::to_string(SP_OUTOFDISK) + " " +
                            std::to_string(ERROR_DISK_FULL) + "\ndelivered 0\ndelete 1 left 0\n");
}

TEST_F(SpoolFullDiskTest, WithNoRoomAtAllTheJobIsRefusedWithTheReason) {
  const SmallDiskRun run = OnFullSpoolFolder(
      [] {
        std::ostringstream out;
        SetLastError(0);
        HPJOB job = OpenJob(const_cast<LPSTR>("C:\\OUT\\none.prn"), const_cast<LPSTR>("none"), nullptr);
        out << job << " " << GetLastError() << " left " << Jobs().size() << " " << SpoolFolderFiles().size();
        return out.str();
      },
      0);
  if (!run.ran) GTEST_SKIP() << run.why;
  // Only the filler stays in the folder.
  EXPECT_EQ(run.answer, std::to_string(SP_OUTOFDISK) + " " + std::to_string(ERROR_DISK_FULL) + " left 0 1");
}

}  // namespace
}  // namespace mfp::test
