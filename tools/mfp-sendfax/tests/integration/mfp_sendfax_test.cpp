// mfp-sendfax run as a user runs it, against a private root: the sample
// fax printer set up on first use, faxes to one and to three numbers read
// back from the fax job stream, the cover page's settings reaching the
// values the sheet reads, and refusals.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "faxrec/records.h"
#include "faxrec/store.h"
#include "jobstream.h"
#include "net_peers.h"
#include "tool_runs.h"
#include "test_support.h"
#include "win/paths.h"
#include "win/spooler.h"
#include "win/windowsx.h"

namespace {

using mfplptest::ToolRun;

class MfpSendfaxTest : public mfp::test::RootFixture {
 protected:
  // Each run is given the test's own `root_`, so printers, settings and output persist between
  // runs within one test.
  ToolRun Program(const std::string& name, const std::vector<std::string>& args) {
    return mfplptest::RunProgram(root_, name, args);
  }

  ToolRun Fax(const std::vector<std::string>& args) { return Program("mfp-sendfax", args); }

  // Pages are parted by a form feed with none after the last, so Text(3) makes three pages and no
  // empty fourth. Each call rewrites the same fax.txt.
  std::string Text(int pages) {
    std::string text;
    for (int p = 1; p <= pages; ++p) text += "Fax page " + std::to_string(p) + "\n" + (p < pages ? "\f" : "");
    const std::string path = root_ + "/fax.txt";
    mfp::test::WriteWholeFile(path, text);
    return path;
  }
  static std::string Port(const char* windowsPath) {
    std::string path;
    mfp::MapPath(windowsPath, path);
    return mfp::test::ReadWholeFile(path);
  }
  // Parses a job and fails the test on any reported problem or a missing end of job. These are
  // EXPECT checks because googletest's ASSERT macros can't be used in a function that returns a
  // value.
  static jobstream::FaxJob FaxJob(const std::string& bytes) {
    jobstream::FaxJob job;
    std::vector<jobstream::Problem> problems;
    EXPECT_EQ(jobstream::DetectKind(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              jobstream::Kind::kFax);
    jobstream::ParseFaxJob(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    EXPECT_TRUE(job.endOfJob);
    return job;
  }
  // Reads a cover-page record straight from the registry, past the tool. A missing value comes
  // back as zeros, so a test expecting text in a field fails on it.
  static FAXCOVERPAGEINFO Cover(const char* value) {
    FAXCOVERPAGEINFO info{};
    if (void* block = GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, value, sizeof info)) {
      std::memcpy(&info, block, sizeof info);
      GlobalFreePtr(block);
    }
    return info;
  }
  // Counts the jobs still in the spooler; zero after a run means that nothing was left queued.
  static size_t Jobs() {
    std::vector<mfp::SpoolJobInfo> jobs;
    mfp::ListSpoolJobs(jobs);
    return jobs.size();
  }
};

TEST_F(MfpSendfaxTest, TheFirstUseSetsUpTheFaxPrinterAndSendsToOneNumber) {
  const std::string preview = root_ + "/preview";
  const ToolRun r = Fax({"-d", "Ann@5550123", "--test-page", "--preview", preview});
  ASSERT_EQ(r.status, 0) << r.err;
  // This run goes without -q, so both the notice about the new printer and the summary are
  // expected.
  EXPECT_NE(r.err.find("\"VERANTO 7140\" now faxes to C:\\OUT\\MFP-FAX.PRN"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("faxed 1 page, 1 copy, on VERANTO 7140"), std::string::npos) << r.out;
  const jobstream::FaxJob job = FaxJob(Port("C:\\OUT\\MFP-FAX.PRN"));
  EXPECT_EQ(job.destinations, std::vector<std::string>{"5550123"});
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(preview + "/page-001.png"));
  EXPECT_EQ(Jobs(), 0u);
}

TEST_F(MfpSendfaxTest, AFaxToThreeNumbersCarriesThemInOrder) {
  // Covers a bare number, a name with a number holding blanks, and a name that itself holds a
  // blank.
  const ToolRun r = Fax({"-q", "-d", "0301", "-d", "Bea@+44 20 7946 0958", "-d", "Cai Ltd@030 555-12", Text(3)});
  ASSERT_EQ(r.status, 0) << r.err;
  // With -q a successful run must leave standard output empty.
  EXPECT_TRUE(r.out.empty()) << r.out;
  const jobstream::FaxJob job = FaxJob(Port("C:\\OUT\\MFP-FAX.PRN"));
  // Each number as given, its blanks left out.
  EXPECT_EQ(job.destinations, (std::vector<std::string>{"0301", "+442079460958", "030555-12"}));
  EXPECT_EQ(job.pages.size(), 3u);
  EXPECT_EQ(Jobs(), 0u);
}

TEST_F(MfpSendfaxTest, TheCoverPageChoiceReachesTheJobAndTheUsersSenderStays) {
  // The user's own sender, as the fax settings keep it.
  FAXCOVERPAGEINFO user{};
  // Storing a sender first sends Restore() down its write-back path and not the deleting one. The
  // company is there to show that a field the command leaves out is kept.
  std::strcpy(user.SenderInfo.UserName, "Usual Sender");
  std::strcpy(user.SenderInfo.Company, "Usual Company");
  ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEUI, &user, sizeof user));
  const ToolRun r = Fax({"-q", "-d", "0301", "-c", "on", "-r", "Quarterly report", "-f", "Sam Sender",
                         "--from-fax", "0300 2", Text(1)});
  ASSERT_EQ(r.status, 0) << r.err;
  // What the sheet saved for the job: the style, the subject and the sender.
  const FAXCOVERPAGEINFO job = Cover(FAX_VALUE_COVERPAGEPOUT);
  EXPECT_EQ(job.sCOVERPAGESTYLE, 1);
  EXPECT_EQ(job.sCOVERPAGE_SUBJECT, 1);
  EXPECT_STREQ(job.tcCOVERPAGE_SUBJECT, "Quarterly report");
  // The tool writes the given sender to the user's value and not to the job's, so finding it in
  // the job's record shows that the sheet read the replaced value while it was in place.
  EXPECT_STREQ(job.SenderInfo.UserName, "Sam Sender");
  EXPECT_STREQ(job.SenderInfo.Company, "Usual Company");
  EXPECT_STREQ(job.SenderInfo.Fax, "0300 2");
  // Read after the tool has ended, when the user's own sender must be back.
  const FAXCOVERPAGEINFO after = Cover(FAX_VALUE_COVERPAGEUI);
  EXPECT_STREQ(after.SenderInfo.UserName, "Usual Sender");
  // The cover page the cover-page program made comes first.
  const jobstream::FaxJob withCover = FaxJob(Port("C:\\OUT\\MFP-FAX.PRN"));
  EXPECT_EQ(withCover.destinations, std::vector<std::string>{"0301"});
  // One page of text plus the cover page.
  EXPECT_EQ(withCover.pages.size(), 2u);

  // -n: no cover page for the next one.
  ASSERT_EQ(Fax({"-q", "-n", "-d", "0302", Text(1)}).status, 0);
  EXPECT_EQ(Cover(FAX_VALUE_COVERPAGEPOUT).sCOVERPAGESTYLE, 0);
  EXPECT_EQ(FaxJob(Port("C:\\OUT\\MFP-FAX.PRN")).pages.size(), 1u);
}

// A fax printer on a raw TCP port: the fax job reaches the device.
TEST_F(MfpSendfaxTest, AFaxReachesADeviceOnTheRawRoad) {
  const uint16_t port = mfp::test::FreeLoopbackPort();
  // The port has to exist before the printer that names it is added.
  ASSERT_EQ(Program("mfp-port", {"add", "FaxDevice", "127.0.0.1", "--raw", std::to_string(port)}).status, 0);
  ASSERT_EQ(Program("mfp-printer", {"add", "Net Fax", "VERANTO7140", "--port", "FaxDevice"}).status, 0);
  const std::string received = root_ + "/device.bin";
  mfp::test::PeerProcess device;
  // socat accepts one connection, copies what arrives into the file and exits when the sender
  // closes.
  ASSERT_TRUE(device.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                            "CREATE:" + received}));
  // The fax may start only once the listener is up, or its connection would be refused.
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  // The printer was added as "Net Fax"; the lower-case name checks that the lookup ignores case.
  const ToolRun r = Fax({"-q", "-h", "net fax", "-d", "0301", "-d", "0302 7", Text(2)});
  ASSERT_EQ(r.status, 0) << r.err;
  // Waiting for socat to exit comes before reading, so that the file holds the whole job.
  ASSERT_TRUE(device.Wait(10000));
  const jobstream::FaxJob job = FaxJob(mfp::test::ReadWholeFile(received));
  EXPECT_EQ(job.destinations, (std::vector<std::string>{"0301", "03027"}));
  EXPECT_EQ(job.pages.size(), 2u);
  EXPECT_EQ(Jobs(), 0u);
}

TEST_F(MfpSendfaxTest, RefusalsGiveOneLineAndSendNothing) {
  // Laser has to exist for its case below to be refused as not being a fax printer; otherwise it
  // would get the unknown-printer message meant for Nowhere.
  ASSERT_EQ(Program("mfp-printer", {"add", "Laser", "VERANTOP6500", "--port", "C:\\OUT\\LASER.PRN"}).status, 0);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{Text(1)}, 2, "a destination is needed"},
      {{"-d", "0301", root_ + "/missing.txt"}, 2, "cannot read"},
      {{"-d", "0301", "-h", "Laser", Text(1)}, 2, "Laser is not a fax printer"},
      {{"-d", "0301", "-h", "Nowhere", Text(1)}, 2, "unknown printer Nowhere"},
      // A number is dialled as given or not at all.
      {{"-d", "Ann@0301x", Text(1)}, 2, "holds 'x'"},
  };
  for (const auto& c : cases) {
    // Names the case by its expected message when a check in the loop fails.
    SCOPED_TRACE(c.says);
    const ToolRun r = Fax(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // rfind() from position 0 can match only at the start, so this tests that the message begins
    // with the tool's name.
    EXPECT_EQ(r.err.rfind("mfp-sendfax: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The cases share one root and none may send, so the output must still be empty and the queue
    // clear after each of them.
    EXPECT_TRUE(Port("C:\\OUT\\MFP-FAX.PRN").empty());
    EXPECT_EQ(Jobs(), 0u);
  }
}

}  // namespace
