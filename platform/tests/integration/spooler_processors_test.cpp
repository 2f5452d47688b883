// Print processors: their registration, and the hook that renders
// record-stream jobs through the processor a printer names.
#include <string>
#include <vector>

#include "spool_test_support.h"
#include "win/printprocessor.h"
#include "win/registry.h"

namespace mfp::test {
namespace {

// Exercises the processor list through both the printing calls and the registry, then spools small
// jobs and compares the bytes that reach the printer's output file. The first fixture supplies
// helpers to list, add and count processors; the hook fixture builds on it with an output folder
// and a job writer. In the hook tests a printer names a processor that may or may not be
// registered, StreamJob spools two pages, and the outcome is read from the file, the queue and the
// last error. GetLastError is read straight after the call it belongs to, since a later call may
// replace it.
class SpoolProcessorsTest : public SpoolFixture {
 protected:
  // Lists the names with the usual two calls: the first has no buffer and must fail, leaving the
  // required size in needed, and the second fills a buffer of that size. The failure can be
  // demanded because the built-in WinPrint is listed even when nothing was added. The names are
  // copied into strings because pName points to memory the buffer owns.
  static std::vector<std::string> Processors() {
    DWORD needed = 0, returned = 0;
    EXPECT_FALSE(EnumPrintProcessorsA(nullptr, nullptr, 1, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(
        EnumPrintProcessorsA(nullptr, const_cast<LPSTR>("Windows 4.0"), 1, buffer.data(), needed, &needed, &returned));
    std::vector<std::string> names;
    for (DWORD i = 0; i < returned; ++i)
      names.push_back(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer.data())[i].pName);
    return names;
  }
  static BOOL Add(const char* file, const char* name, const char* environment = nullptr) {
    return AddPrintProcessorA(nullptr, const_cast<LPSTR>(environment), const_cast<LPSTR>(file),
                              const_cast<LPSTR>(name));
  }
  // Counts the subkeys below the processors key, one for each added processor. A key that cannot
  // be opened counts as 0, so a missing key and an empty one look the same here. WinPrint has no
  // subkey: with PPR added the list holds two names while this returns 1.
  static DWORD RegisteredCount() {
    HKEY key = nullptr;
    DWORD subkeys = 0;
    if (RegOpenKey(HKEY_LOCAL_MACHINE, MFP_PRINT_PROCESSORS_KEY, &key) != ERROR_SUCCESS) return 0;
    RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    RegCloseKey(key);
    return subkeys;
  }
};

TEST_F(SpoolProcessorsTest, AddingTwiceRegistersOnce) {
  EXPECT_EQ(Processors(), std::vector<std::string>{"WinPrint"});
  EXPECT_TRUE(Add("PPR.DLL", "PPR"));
  EXPECT_FALSE(Add("PPR.DLL", "PPR"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED));
  // A different file under the same name in other letters shows that the name alone decides
  // whether a processor is already there.
  EXPECT_FALSE(Add("OTHER.DLL", "ppr")) << "names compare without case";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED));
  EXPECT_FALSE(Add("X.DLL", "WINPRINT"));
  EXPECT_EQ(Processors(), (std::vector<std::string>{"WinPrint", "PPR"}));
  EXPECT_EQ(RegisteredCount(), 1u);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, MFP_PRINT_PROCESSORS_KEY "\\PPR", &key), ERROR_SUCCESS);
  char driver[64] = {};
  DWORD size = sizeof driver;
  // The size goes in as the room available, 64 bytes, and comes back as the length of the value.
  // The zeroed buffer keeps the string terminated.
  EXPECT_EQ(RegQueryValueEx(key, "Driver", nullptr, nullptr, reinterpret_cast<BYTE*>(driver), &size), ERROR_SUCCESS);
  EXPECT_STREQ(driver, "PPR.DLL") << "the first registration is kept";
  RegCloseKey(key);

  // Deleting ignores case as adding does: "ppr" removes "PPR", so the second call finds nothing
  // under the original spelling.
  EXPECT_TRUE(DeletePrintProcessorA(nullptr, nullptr, const_cast<LPSTR>("ppr")));
  EXPECT_FALSE(DeletePrintProcessorA(nullptr, nullptr, const_cast<LPSTR>("PPR")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTPROCESSOR));
  EXPECT_EQ(Processors(), std::vector<std::string>{"WinPrint"});
}

TEST_F(SpoolProcessorsTest, RefusesOtherPlacesAndFolders) {
  struct Case {
    const char* file;
    const char* name;
    const char* environment;
    // The exact error matters: a foreign environment is told apart from a bad file or name, which
    // share ERROR_INVALID_PARAMETER. A file must come without a folder, and a name must be neither
    // empty nor contain a backslash, which separates keys in a registry path.
    DWORD error;
  } cases[] = {
      {"PPR.DLL", "PPR", "Windows NT x86", ERROR_INVALID_ENVIRONMENT},
      {"C:\\WINDOWS\\SYSTEM\\PPR.DLL", "PPR", nullptr, ERROR_INVALID_PARAMETER},
      {"lib/ppr.so", "PPR", nullptr, ERROR_INVALID_PARAMETER},
      {"PPR.DLL", "", nullptr, ERROR_INVALID_PARAMETER},
      {"PPR.DLL", "A\\B", nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Add(c.file, c.name, c.environment)) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
  }
  EXPECT_EQ(RegisteredCount(), 0u);
  char folder[64];
  DWORD needed = 0;
  EXPECT_TRUE(
      GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder, &needed));
  EXPECT_STREQ(folder, "C:\\WINDOWS\\SYSTEM");
  // The path has 17 characters, and the terminating null makes 18.
  EXPECT_EQ(needed, 18u);
}

class SpoolHookTest : public SpoolProcessorsTest {
 protected:
  void SetUp() override {
    SpoolProcessorsTest::SetUp();
    MakeFolder("C:\\OUT");
  }
  // A record-stream job of two pages for the printer.
  static int StreamJob(const char* printer, const char* title) {
    HPJOB job = OpenJob(const_cast<LPSTR>(printer), const_cast<LPSTR>(title), nullptr);
    if (job <= 0) return job;
    std::string magic = StreamMagic();
    WriteSpool(job, magic.data(), 8);
    StartSpoolPage(job);
    WriteSpool(job, const_cast<LPSTR>("one"), 3);
    EndSpoolPage(job);
    StartSpoolPage(job);
    WriteSpool(job, const_cast<LPSTR>("two"), 3);
    EndSpoolPage(job);
    return CloseJob(job);
  }
};

TEST_F(SpoolHookTest, RecordStreamGoesThroughThePrintersProcessor) {
  ASSERT_TRUE(Add("spooltestpp.DLL", "TESTPP"));
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn", "TESTPP"));
  EXPECT_EQ(StreamJob("Office", "report"), 1);
  // The test processor puts each page in brackets and ends with the job's details in braces; the
  // closing 2 and 14 agree with the pages and bytes that StreamJob wrote.
  EXPECT_EQ(Read("C:\\OUT\\office.prn"), "[page 1:one][page 2:two]{Office|C:\\OUT\\office.prn|report|QUMF|2|14}");
  EXPECT_TRUE(Jobs().empty());

  // RAW data passes by the processor.
  EXPECT_EQ(Spool16("Office", "plain bytes"), 1);
  // An exact match also shows that the second job replaced the earlier output instead of being
  // appended to it.
  EXPECT_EQ(Read("C:\\OUT\\office.prn"), "plain bytes");
}

TEST_F(SpoolHookTest, ProcessorNamedByItsModuleAlone) {
  // No Add call comes first, so the name has to be resolved as a module file, without any
  // registration.
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn", "spooltestpp.dll"));
  EXPECT_EQ(StreamJob("Office", "report"), 1);
  EXPECT_EQ(Read("C:\\OUT\\office.prn").substr(0, 12), "[page 1:one]");
}

TEST_F(SpoolHookTest, JobWaitsUntilTheProcessorIsThere) {
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn", "NOPP"));
  EXPECT_EQ(StreamJob("Office", "report"), 1) << "spooled; waiting is no failure of the job";
  EXPECT_FALSE(Exists("C:\\OUT\\office.prn"));
  std::vector<SpoolJobInfo> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, SpoolJobState::WaitingProcessor);
  EXPECT_EQ(jobs[0].datatype, "QUMF");
  EXPECT_EQ(jobs[0].lastError, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(SpoolJobStatusText(jobs[0]).rfind("waiting for the print processor", 0), 0u);
  EXPECT_EQ(SpoolJobStatusBits(jobs[0]), static_cast<DWORD>(JOB_STATUS_BLOCKED_DEVQ));

  // The built-in processor does not render record streams either.
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Office"), &h, nullptr));
  DWORD needed = 0;
  // This call just obtains the size, so its result is ignored; the next one fills the buffer.
  GetPrinterA(h, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterA(h, 2, info.data(), needed, &needed));
  // Only the processor pointer is changed. The other strings still point into info, so the buffer
  // has to live until the last SetPrinterA call.
  reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pPrintProcessor = const_cast<LPSTR>("WinPrint");
  ASSERT_TRUE(SetPrinterA(h, 2, info.data(), 0));
  // Success here means the resend was accepted, not that the job printed. The job stays queued,
  // and the new reason is found in its lastError after it is read again.
  EXPECT_EQ(ResendSpoolJob(jobs[0].id), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(GetSpoolJob(jobs[0].id, jobs[0]));
  EXPECT_EQ(jobs[0].lastError, static_cast<DWORD>(ERROR_UNKNOWN_PRINTPROCESSOR));

  // Installed and set: the resent job prints and leaves the queue.
  ASSERT_TRUE(Add("spooltestpp.DLL", "PPR2"));
  reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pPrintProcessor = const_cast<LPSTR>("PPR2");
  ASSERT_TRUE(SetPrinterA(h, 2, info.data(), 0));
  ClosePrinter(h);
  EXPECT_EQ(ResendSpoolJob(jobs[0].id), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Read("C:\\OUT\\office.prn").substr(0, 24), "[page 1:one][page 2:two]");
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolHookTest, FailingProcessorKeepsTheJobAndWritesNothing) {
  ASSERT_TRUE(Add("spooltestpp.DLL", "TESTPP"));
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn", "TESTPP"));
  // The title "fail" is what makes the test processor give up. Unlike a missing processor, this
  // failure reaches the program that closes the job.
  EXPECT_EQ(StreamJob("Office", "fail"), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(Exists("C:\\OUT\\office.prn"));
  EXPECT_TRUE(FolderFiles("C:\\OUT").empty()) << "the half-written output is removed";
  std::vector<SpoolJobInfo> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, SpoolJobState::Failed);
  EXPECT_EQ(jobs[0].lastError, static_cast<DWORD>(ERROR_INVALID_DATA));
  // One attempt means that a failed job is not tried again by itself.
  EXPECT_EQ(jobs[0].attempts, 1u);
}

}  // namespace
}  // namespace mfp::test
