// mfp-spool run as a program against a private root; results read back
// through the spooler's calls and the files it wrote.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "program_run.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/spooler.h"
#include "win/winspool.h"

namespace mfp::test {
namespace {

// Each step starts the real program as its own process. The test process reads the same root
// through the spooler's calls, so what a test sees has gone through the stored queue and files,
// not through shared memory.
class MfpSpoolTest : public RootFixture {
 protected:
  using Result = ProgramResult;

  Result RunProgram(const char* name, const std::vector<std::string>& args) {
    return RunBuiltProgram(root_, name, args);
  }
  Result Spool(const std::vector<std::string>& args) { return RunProgram("mfp-spool", args); }

  // The same file is overwritten on each call. That works because the program has copied the bytes
  // into its job by the time it returns.
  std::string Input(const std::string& bytes) {
    std::string path = root_ + "/input.bin";
    WriteLinuxFile(path, bytes);
    return path;
  }
  // Takes the Windows path a printer was given and reads the Linux file it stands for.
  static std::string Read(const char* windowsPath) {
    std::string path;
    MapPath(windowsPath, path);
    return ReadLinuxFile(path);
  }
  // A failed listing also comes back as an empty vector, so tests that go on to use a job assert
  // the size first.
  static std::vector<SpoolJobInfo> Jobs() {
    std::vector<SpoolJobInfo> jobs;
    ListSpoolJobs(jobs);
    return jobs;
  }
  void SetUp() override {
    // The base class goes first, since MapPath needs the root in place. C:\OUT is made here for
    // the printers whose port is a file in it.
    RootFixture::SetUp();
    std::string out;
    MapPath("C:\\OUT", out);
    MakeDirs(out);
  }
};

TEST_F(MfpSpoolTest, ListsTheSamplePrinter) {
  // The sample registry is brought in by another program, so the listing also shows that both
  // programs work on the same stored printers.
  ASSERT_EQ(RunProgram("mfp-reg", {"import", MFP_SAMPLES_DIR "/registry.reg"}).code, 0);
  Result r = Spool({"printers"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "QL Fax\n"
            "  driver      Velloran QL Fax\n"
            "  port        FILE:\n"
            "  processor   PPR.DLL\n"
            "  datatype    RAW\n"
            "  attributes  0x00000240\n"
            "  comment     Front office fax, B\xC3\xBCro 2\n"
            "  jobs        0\n");
  // The list names the installed processors, not the ones printers ask for: QL Fax names PPR.DLL,
  // yet only WinPrint appears.
  r = Spool({"processors"});
  EXPECT_EQ(r.out, "WinPrint\n");
}

TEST_F(MfpSpoolTest, AddPrintAndDeleteAPrinter) {
  Result r = Spool({"add-printer", "B\xC3\xBCro", "--driver", "Velloran QL Fax", "--port", "C:\\OUT\\office.prn",
                    "--comment", "second floor"});
  ASSERT_EQ(r.code, 0) << r.err;
  r = Spool({"printers"});
  // WinPrint, RAW and 0x40 were not on the command line; they are what a printer gets when those
  // options are left out.
  EXPECT_NE(r.out.find("B\xC3\xBCro\n  driver      Velloran QL Fax\n  port        C:\\OUT\\office.prn\n"
                       "  processor   WinPrint\n  datatype    RAW\n  attributes  0x00000040\n"),
            std::string::npos)
      << r.out;
  // The name is already taken, so the spooler refuses it: exit 1, not 2, as the command line
  // itself is well formed.
  EXPECT_EQ(Spool({"add-printer", "B\xC3\xBCro", "--driver", "X", "--port", "LPT1:"}).code, 1);

  // Longer than three of the program's 65536-byte pieces, so the loop runs several times and ends
  // on a short one. The pattern starts 7, 38, 69 and passes through all byte values, zeros
  // included, so treating the data as text would show.
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  // The printer is found although the case differs, also for the letter outside ASCII: the ü it
  // was added with and the Ü given here.
  r = Spool({"print", "b\xC3\x9cRO", Input(bytes)});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("job ", 0), 0u);
  EXPECT_EQ(Read("C:\\OUT\\office.prn"), bytes);
  EXPECT_TRUE(Jobs().empty());

  EXPECT_EQ(Spool({"delete-printer", "B\xC3\xBCro"}).code, 0);
  EXPECT_EQ(Spool({"printers"}).out, "");
  EXPECT_EQ(Spool({"delete-printer", "B\xC3\xBCro"}).code, 1);
}

TEST_F(MfpSpoolTest, QueuedJobIsShownResentAndDeleted) {
  ASSERT_EQ(Spool({"add-printer", "Net", "--driver", "D", "--port", "IP_10.0.0.9"}).code, 0);
  Result r = Spool({"print", "Net", Input("first job"), "--title", "report"});
  // The job is accepted but cannot be delivered, which is the state the rest of this test needs:
  // exit 1 with the job still queued.
  EXPECT_EQ(r.code, 1) << "no monitor serves the port";
  EXPECT_NE(r.err.find("stays queued: error: unknown port (error 1796)"), std::string::npos) << r.err;
  ASSERT_EQ(Jobs().size(), 1u);
  const std::string id = std::to_string(Jobs()[0].id);

  r = Spool({"jobs"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("JOB    PRINTER"), std::string::npos);
  EXPECT_NE(r.out.find(id + " "), std::string::npos);
  EXPECT_NE(r.out.find("IP_10.0.0.9"), std::string::npos);
  EXPECT_NE(r.out.find("error: unknown port"), std::string::npos) << r.out;
  // For a printer without jobs only the heading is printed, so the port must not appear.
  EXPECT_EQ(Spool({"jobs", "other"}).out.find("IP_10"), std::string::npos);

  r = Spool({"show", id});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("printer    Net\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("document   report\n"), std::string::npos);
  EXPECT_NE(r.out.find("datatype   RAW\n"), std::string::npos);
  // "first job" is 9 bytes long, and the failed print already counts as the first attempt.
  EXPECT_NE(r.out.find("bytes      9\n"), std::string::npos);
  EXPECT_NE(r.out.find("attempts   1\n"), std::string::npos);
  EXPECT_NE(r.out.find("data       C:\\WINDOWS\\SPOOL\\PRINTERS\\"), std::string::npos);

  // Without --port the job goes to its own port again and fails the same way, which leaves it in
  // the queue for the next step.
  r = Spool({"resend", id});
  EXPECT_EQ(r.code, 1);
  r = Spool({"resend", id, "--port", "LPT3:"});
  EXPECT_EQ(r.code, 0) << r.err;
  // LPT3: is a file under the root. After the delivery the job is gone from the queue.
  EXPECT_EQ(Read("C:\\WINDOWS\\SPOOL\\PORTS\\LPT3.PRN"), "first job");
  EXPECT_TRUE(Jobs().empty());

  Spool({"print", "Net", Input("second job")});
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Spool({"delete", std::to_string(Jobs()[0].id)}).code, 0);
  EXPECT_TRUE(Jobs().empty());
  // 99 is a valid number but no job has it, so the answer is 1, where a malformed number would
  // give 2.
  EXPECT_EQ(Spool({"delete", "99"}).code, 1);
  EXPECT_EQ(Spool({"resend", "99"}).code, 1);
}

TEST_F(MfpSpoolTest, ALargeFileIsPrintedWithoutHoldingItInMemory) {
  ASSERT_EQ(Spool({"add-printer", "Big", "--driver", "D", "--port", "C:\\OUT\\big.prn"}).code, 0);
  // Written a megabyte at a time: the program starts in this process's
  // memory, and its peak would count what this process once held.
  const std::string input = root_ + "/big.bin";
  {
    // The inner block closes the stream, so all bytes are on disk before the program opens the
    // file.
    std::ofstream out(input, std::ios::binary);
    std::string megabyte(1 << 20, '\0');
    for (int m = 0; m < 64; ++m) {
      // Marks one byte in every 4096 with the megabyte's number plus the block's: block 5 of
      // megabyte 3 holds 8. The megabytes therefore differ, and a lost or misplaced one shows in
      // the comparison at the end.
      for (size_t i = 0; i < megabyte.size(); i += 4096) megabyte[i] = static_cast<char>(m + (i >> 12));
      out.write(megabyte.data(), static_cast<std::streamsize>(megabyte.size()));
    }
  }
  // What the program takes anyway (far more in a sanitizer build): a print
  // of a small file.
  Result small = Spool({"print", "Big", Input("small")});
  ASSERT_EQ(small.code, 0) << small.err;
  // Peaks are in kilobytes, so 32 << 10 allows 32 MB above the small print. A program that held
  // the 64 MB file whole would exceed that.
  Result r = Spool({"print", "Big", input});
  ASSERT_EQ(r.code, 0) << r.err;
  // Read and written in pieces: far less than the file is ever held.
  EXPECT_LT(r.peakKilobytes, small.peakKilobytes + (32 << 10))
      << "peak " << r.peakKilobytes << " KB for a 64 MB file, " << small.peakKilobytes << " KB for a small one";
  // Compared inside EXPECT_TRUE, so a mismatch does not print both 64 MB strings. The files are
  // read into this process only now, after the measured run.
  EXPECT_TRUE(Read("C:\\OUT\\big.prn") == ReadLinuxFile(input));
}

// The driver's record stream: the magic record, a job header and a page;
// `ended` adds the job end record.
std::string RecordStream(bool ended) {
  // Builds a record of length bytes, header included: type at 0, subtype at 2, length at 4, the
  // rest zero. length must be at least 8, or the copies would run past the string.
  auto record = [](uint16_t type, uint16_t subtype, uint32_t length) {
    std::string r(length, '\0');
    memcpy(r.data(), &type, 2);
    memcpy(r.data() + 2, &subtype, 2);
    memcpy(r.data() + 4, &length, 4);
    return r;
  };
  // The explicit length 8 keeps the zero bytes of the literal, which would otherwise end at the
  // first of them. The open stream is 8 + 188 + 108 + 68 = 372 bytes long; the job end brings it
  // to 384.
  std::string s = std::string("QuMf\x08\0\0\0", 8) + record(1, 2, 188) + record(3, 3, 108) + record(4, 2, 68);
  return ended ? s + record(2, 1, 12) : s;
}

TEST_F(MfpSpoolTest, ARecordStreamWithoutItsJobEndIsResentOnlyWhenForced) {
  ASSERT_EQ(Spool({"add-printer", "Net", "--driver", "D", "--port", "IP_10.0.0.9"}).code, 0);
  // Both rounds leave a queued job, as nothing serves the port. They differ only in the 12 bytes
  // of the job end, so a different answer to resend can come only from those.
  for (bool ended : {false, true}) {
    Result r = Spool({"print", "Net", Input(RecordStream(ended)), "--datatype", "QUMF"});
    ASSERT_EQ(Jobs().size(), 1u);
    // Copied before the resend, because the attempts count is what tells a refusal from a delivery
    // that failed: the exit code is 1 in both cases.
    const SpoolJobInfo before = Jobs()[0];
    const std::string id = std::to_string(before.id);
    r = Spool({"resend", id, "--port", "LPT3:"});
    const bool refused = r.err.find("has no job end") != std::string::npos;
    EXPECT_EQ(refused, !ended) << r.err;
    EXPECT_EQ(r.code, 1);  // refused, or waiting for the print processor
    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Jobs()[0].attempts, before.attempts + (ended ? 1 : 0)) << "a refused job is not sent";
    if (!ended) {
      EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
      // The same job and port as the refused call, so --force alone makes the difference. The
      // earlier refusal added no attempt, hence exactly one more than before.
      r = Spool({"resend", id, "--force", "--port", "LPT3:"});
      EXPECT_EQ(r.err.find("has no job end"), std::string::npos) << r.err;
      EXPECT_EQ(Jobs()[0].attempts, before.attempts + 1) << "forced, it is sent";
    }
    // Empties the queue, so the next round finds its own job at index 0.
    EXPECT_EQ(Spool({"delete", id}).code, 0);
  }
}

// A document name from an application reaches the terminal neither as
// control functions nor as bytes of another code page.
TEST_F(MfpSpoolTest, ControlBytesOfANameAreShownEscaped) {
  ASSERT_EQ(Spool({"add-printer", "Net", "--driver", "D", "--port", "IP_10.0.0.9"}).code, 0);
  // The job is started through the spooler's calls, as an application would, because the name has
  // to reach the queue with its raw control bytes.
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Net"), &h, nullptr));
  DOC_INFO_1A doc = {const_cast<LPSTR>("B\xFCro\x1B[2J\r\nstatus     printed\x9D"), nullptr, nullptr};
  ASSERT_NE(StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  ClosePrinter(h);  // ends the document: it stays queued (no monitor serves the port)
  std::vector<SpoolJobInfo> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  Result r = Spool({"show", std::to_string(jobs[0].id)});
  EXPECT_EQ(r.code, 0);
  // The ü comes out as UTF-8, while escape, carriage return, line feed and the unassigned 0x9D
  // appear as \x and two digits. The faked "status" line therefore stays inside the document line
  // and cannot pass for a real one.
  EXPECT_NE(r.out.find("document   B\xC3\xBCro\\x1B[2J\\x0D\\x0Astatus     printed\\x9D\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST_F(MfpSpoolTest, FilePrinterNeedsAnOutputFile) {
  ASSERT_EQ(Spool({"add-printer", "QL Fax", "--driver", "Velloran QL Fax", "--port", "FILE:"}).code, 0);
  // A FILE: port has no target of its own, so without --output the print is refused, and the
  // message must name the port.
  Result r = Spool({"print", "QL Fax", Input("fax")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("FILE:"), std::string::npos) << r.err;
  r = Spool({"print", "QL Fax", Input("fax"), "--output", "C:\\OUT\\fax.out"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("C:\\OUT\\fax.out"), "fax");
}

// A port the spooler could never open is refused when the printer is added,
// not only when a job is printed.
TEST_F(MfpSpoolTest, PortThatNoJobCanReachIsRefused) {
  // The path climbs above the root, so no file under it could ever take the job. The empty listing
  // below shows that the refusal left no half-made printer.
  Result r = Spool({"add-printer", "P", "--driver", "D", "--port", "C:\\..\\..\\..\\x"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot add the printer \"P\""), std::string::npos) << r.err;
  EXPECT_EQ(Spool({"printers"}).out, "");
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(MfpSpoolTest, BadCommandLines) {
  // Each case must be caught before the spooler is asked, which exit code 2 and the usage text
  // show. Job 0 belongs here as it is no job number, unlike the unknown job 99, which gives 1.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"add-printer", "P", "--port", "LPT1:"},
      {"add-printer", "P", "--driver", "D", "--port", "LPT1:", "--attributes", "many"},
      {"show", "abc"},
      {"show"},
      {"delete", "0"},
      {"print", "P"},
      {"resend", "1", "--port"},
  };
  for (const auto& args : cases) {
    Result r = Spool(args);
    EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.err.find("usage: mfp-spool"), std::string::npos);
  }
}

}  // namespace
}  // namespace mfp::test
