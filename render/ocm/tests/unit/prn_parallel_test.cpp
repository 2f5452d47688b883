// Bands coded on a pool of threads: every job comes out byte for byte as
// the serial road writes it, whatever the number of threads, also when the
// output is refused part way or the job is cancelled with bands in flight.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "jobstream.h"
#include "ocm_test_support.h"

namespace {

using imo::Raster;

// A job the test plays on a module; its answers are kept with the bytes.
using Job = std::function<void(imo::ModuleDriver&, std::vector<int>&)>;

struct Played {
  std::vector<uint8_t> written;
  std::vector<int> answers;
};

class PrnParallel : public ocmtest::ModuleTest {
 protected:
  void TearDown() override {
    unsetenv("MFP_ENCODER_THREADS");
    ModuleTest::TearDown();
  }
  Played Play(int threads, const Job& job, size_t refuseAfter = static_cast<size_t>(-1)) {
    setenv("MFP_ENCODER_THREADS", std::to_string(threads).c_str(), 1);
    imo::ModuleDriver driver;
    EXPECT_TRUE(ocmtest::Ready(driver, "ocmprn.dll"));
    driver.refuseWritesAfter = refuseAfter;
    Played run;
    job(driver, run.answers);
    run.written = driver.written;
    return run;
  }
};

// Pages of text-like rasters of several sizes, a blank sheet, duplex
// sheets, colour bands with and without colour ink, several documents.
const std::vector<std::pair<const char*, Job>>& Jobs() {
  static const Raster small = imo::TextLikePage(1200, 600, 3), wide = imo::TextLikePage(4800, 900, 5);
  static const Raster blank = imo::BlankPage(640, 200);
  static const std::vector<std::pair<const char*, Job>> jobs = {
      {"mono pages",
       [](imo::ModuleDriver& d, std::vector<int>& a) {
         a.push_back(d.DocBegin(false, 2, nullptr, 0));
         for (int p = 0; p < 9; ++p) a.push_back(d.Page(p % 3 ? small : wide, 600, 600, 8500, 11000, 96, 120));
         a.push_back(d.SheetBlank(600, 600, 8500, 11000));
         a.push_back(d.Page(blank, 600, 600, 8500, 11000, 96, 120));
         a.push_back(d.DocEnd());
         a.push_back(d.JobEnd());
       }},
      {"duplex sheets of several bands",
       [](imo::ModuleDriver& d, std::vector<int>& a) {
         a.push_back(d.DocBegin(false, 1, nullptr, 0));
         for (int s = 0; s < 4; ++s) {
           a.push_back(d.SheetBegin(600, 600, 8500, 11000, 257, "Plain", true));
           a.push_back(d.Band(RECT{96, 120, 1296, 720}, {&small}));
           if (s % 2) a.push_back(d.Band(RECT{96, 720, 4896, 1620}, {&wide}));
           a.push_back(d.SheetEnd());
         }
         a.push_back(d.DocEnd());
         a.push_back(d.DocBegin(false, 1, nullptr, 0));
         a.push_back(d.Page(small, 600, 600, 11000, 8500, 96, 120));  // landscape
         a.push_back(d.DocEnd());
         a.push_back(d.JobEnd());
       }},
      {"colour bands",
       [](imo::ModuleDriver& d, std::vector<int>& a) {
         a.push_back(d.DocBegin(true, 1, nullptr, 0));
         for (int s = 0; s < 5; ++s) {
           a.push_back(d.SheetBegin(600, 600, 8500, 11000));
           // Ink in every plane, then black alone (the band folds to one plane).
           a.push_back(s % 2 ? d.Band(RECT{96, 120, 1296, 720}, {&blank, &blank, &blank, &small})
                             : d.Band(RECT{96, 120, 1296, 720}, {&small, &small, &small, &small}));
           a.push_back(d.SheetEnd());
         }
         a.push_back(d.DocEnd());
         a.push_back(d.JobEnd());
       }},
      {"cancelled with bands in flight",
       [](imo::ModuleDriver& d, std::vector<int>& a) {
         a.push_back(d.DocBegin(false, 1, nullptr, 0));
         for (int p = 0; p < 6; ++p) a.push_back(d.Page(wide, 600, 600, 8500, 11000, 96, 120));
         a.push_back(d.SheetBegin(600, 600, 8500, 11000));
         const RECT rect{96, 120, 1296, 720};
         a.push_back(d.slots().BandBegin(d.context(), 0, &rect, 0, 0, 0));
         a.push_back(d.DocAbort());
       }},
  };
  return jobs;
}

TEST_F(PrnParallel, EveryJobIsByteForByteTheSerialOne) {
  for (const auto& [name, job] : Jobs()) {
    SCOPED_TRACE(name);
    const Played serial = Play(1, job);
    ASSERT_FALSE(serial.written.empty());
    std::vector<jobstream::Problem> problems;
    jobstream::PrinterJob parsed;
    jobstream::ParsePrinterJob(serial.written.data(), serial.written.size(), parsed, problems);
    EXPECT_TRUE(problems.empty()) << problems[0].text;
    EXPECT_GE(parsed.bands.size(), 5u);
    for (int threads : {2, 4, 8}) {
      SCOPED_TRACE(threads);
      const Played parallel = Play(threads, job);
      EXPECT_TRUE(parallel.written == serial.written) << parallel.written.size() << " vs " << serial.written.size();
      EXPECT_EQ(parallel.answers, serial.answers);
    }
  }
}

// An output refused part way ends both roads within the bytes the port
// took, each a beginning of the whole job (the roads cut their writes at
// other places), and the job ends with the output's error either way (the
// pool's road may answer it only from a later call on).
TEST_F(PrnParallel, AnOutputRefusedPartWayKeepsWhatWasWritten) {
  const Job& job = Jobs()[0].second;
  const std::vector<uint8_t> whole = Play(1, job).written;
  for (size_t refuse : {size_t(100), whole.size() / 3, whole.size() - 10}) {
    SCOPED_TRACE(refuse);
    for (int threads : {1, 4}) {
      const Played run = Play(threads, job, refuse);
      EXPECT_LE(run.written.size(), refuse);
      EXPECT_TRUE(std::equal(run.written.begin(), run.written.end(), whole.begin())) << threads;
      EXPECT_EQ(run.answers.back(), IMO_ERROR_OUTPUT) << threads;
    }
  }
}

}  // namespace
