// The job end when memory runs out: at whichever allocation GUIENDJOB
// fails, it throws nothing at the driver, and it either ends the job or
// answers a failure, leaving no job state attached to the settings either
// way, on the image road and on the PJL road alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "job_driver_loop.h"
#include "job_test_support.h"
#include "ui16/job.h"

// The sanitizer build keeps its own allocator (it checks every allocation
// against its release), so the failing allocations are played in the
// plain build only.
#if defined(__SANITIZE_ADDRESS__)
#define MFP_FAILING_ALLOCATIONS 0
#else
#define MFP_FAILING_ALLOCATIONS 1
#endif

namespace {

// Allocations of this thread still to go before one fails (-1: none fails),
// and whether one failed.
thread_local long g_allocationsBeforeFailure = -1;
thread_local bool g_allocationFailed = false;

}  // namespace

#if MFP_FAILING_ALLOCATIONS
// The program's allocation functions, so that a test can make the n-th
// allocation of its own thread fail as an exhausted heap would.
void* operator new(std::size_t size) {
  if (g_allocationsBeforeFailure == 0) {
    g_allocationsBeforeFailure = -1;
    g_allocationFailed = true;
    throw std::bad_alloc();
  }
  if (g_allocationsBeforeFailure > 0) --g_allocationsBeforeFailure;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using jobtest::DriverLoop;
using jobtest::JobRoot;

class JobEndMemoryTest : public JobRoot {};

TEST_F(JobEndMemoryTest, AFailedAllocationEndsTheJobWithoutLeavingItsState) {
  if (!MFP_FAILING_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator stays in place";
  // The end text of the PJL road is short enough to need no memory of its
  // own, so there only the traces can fail.
  struct Road {
    const char* name;
    QLDEVMODE (*record)();
    bool endDataAllocate;
  } roads[] = {{"image road", &JobRoot::FaxRecord, true}, {"PJL road", &JobRoot::ColourRecord, false}};
  for (const Road& road : roads) {
    long failures = 0;
    bool ended = false;
    for (long failing = 0; failing < 500 && !ended; ++failing) {
      SCOPED_TRACE(std::string(road.name) + ", allocation " + std::to_string(failing));
      Plan({"fax=0301 555"});  // the destination the fax job asks for
      QLDEVMODE record = road.record();
      DriverLoop loop(&record);
      ASSERT_EQ(loop.StartDoc("Report"), JOB_STARTED);
      loop.Pages(1);
      ASSERT_NE(ActiveJobState(GuiInfo(&record)), nullptr);
      std::vector<BYTE> data(8192);
      ENDINFO end{};
      end.sSize = sizeof end;
      end.dwDataSize = DWORD(data.size());
      g_allocationFailed = false;
      g_allocationsBeforeFailure = failing;
      const int answer = GUIENDJOB(&record.gui, &record.dm, data.data(), &end);
      g_allocationsBeforeFailure = -1;
      if (!g_allocationFailed) {
        ended = true;
        EXPECT_EQ(answer, JOB_DONE);
      } else if (answer != JOB_DONE) {
        // (A trace line that fails is dropped and the job ends as usual.)
        ++failures;
        EXPECT_EQ(answer, JOB_NO_STATE);
      }
      EXPECT_EQ(jobtest::Packed(GuiInfo(&record)->State.lpPrint), 0u);
      EXPECT_EQ(ActiveJobState(GuiInfo(&record)), nullptr);
    }
    EXPECT_TRUE(ended) << road.name;
    if (road.endDataAllocate) EXPECT_GT(failures, 0) << road.name << ": no failed allocation ended the job";
  }
}

}  // namespace
