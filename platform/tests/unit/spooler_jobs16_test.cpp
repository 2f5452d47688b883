// The 16-bit spool functions the printer driver calls: jobs to files and
// ports, the chunk limit, pages, deletion, and how the printer is found.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "spool_test_support.h"

namespace mfp::test {
namespace {

// Runs the 16-bit spool calls against the fixture's own root and checks the output file, the
// queue's job records and the spool folder. Jobs are opened with a file path, a port or a
// printer's name, filled in chunks, and ended by CloseJob or DeleteJob, after which the handle is
// refused. A delivered job leaves the queue unless its printer keeps printed jobs, so tests that
// read a record after closing use such a printer or a job that cannot be delivered. The job's id
// has to be fetched while the handle is still open.
class Spool16Test : public SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    MakeFolder("C:\\OUT");
  }
  // The device context is null, so the printer can only be found from the output name.
  static HPJOB Open(const char* output, const char* title = "doc") {
    return OpenJob(const_cast<LPSTR>(output), const_cast<LPSTR>(title), nullptr);
  }
  // Passes back WriteSpool's answer unchanged: the byte count, or a negative SP_ code. It does not
  // split the data, so one call must stay within 32767 bytes.
  static int Write(HPJOB job, const std::string& bytes) {
    return WriteSpool(job, const_cast<LPSTR>(bytes.data()), static_cast<int>(bytes.size()));
  }
};

TEST_F(Spool16Test, FileJobIsCompleteWhenCloseJobReturns) {
  const std::string data = Pattern(100000);
  HPJOB job = Open("C:\\OUT\\coverpage.WM", "MAKE COVER PAGE");
  ASSERT_GT(job, 0);
  // The id outlives the handle: the job's record is looked up by it, and after CloseJob the handle
  // no longer leads to it.
  DWORD id = SpoolJobIdOf(job);
  ASSERT_NE(id, 0u);
  size_t at = 0;
  // Three chunks of the largest size and a rest: 3 * 32767 + 1699 = 100000, the whole pattern.
  for (int chunk : {32767, 32767, 32767, 1699}) {
    ASSERT_EQ(WriteSpool(job, const_cast<LPSTR>(data.data() + at), chunk), chunk);
    at += static_cast<size_t>(chunk);
  }
  EXPECT_FALSE(Exists("C:\\OUT\\coverpage.WM")) << "nothing reaches the file before the job is closed";
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_EQ(info.state, SpoolJobState::Spooling);
  EXPECT_EQ(info.size, 100000u) << "every chunk is in the job's data at once";
  EXPECT_EQ(info.document, "MAKE COVER PAGE");

  EXPECT_EQ(CloseJob(job), 1);
  EXPECT_EQ(Read("C:\\OUT\\coverpage.WM"), data);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(SpoolFolderFiles().empty());
  EXPECT_EQ(FolderFiles("C:\\OUT"), std::vector<std::string>{"coverpage.WM"}) << "no temporary file is left";
  EXPECT_EQ(CloseJob(job), SP_ERROR) << "the handle is gone";
}

TEST_F(Spool16Test, ChunksAboveTheLimitAreRefused) {
  HPJOB job = Open("C:\\OUT\\chunks.prn");
  ASSERT_GT(job, 0);
  std::string big = Pattern(32768);
  // One byte more than a signed 16-bit count can hold. The chunk is refused whole rather than cut
  // to 32767.
  EXPECT_EQ(WriteSpool(job, big.data(), 32768), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WriteSpool(job, big.data(), -1), SP_ERROR);
  EXPECT_EQ(WriteSpool(job, nullptr, 5), SP_ERROR);
  // A zero length is no error, and its answer 0 is distinct from the negative codes.
  EXPECT_EQ(WriteSpool(job, big.data(), 0), 0);
  EXPECT_EQ(WriteSpool(job, big.data(), 32767), 32767);
  // A number that belongs to no open job; the buffer and length are valid, so only the handle can
  // be the cause.
  EXPECT_EQ(WriteSpool(static_cast<HPJOB>(job + 100), big.data(), 1), SP_ERROR);
  EXPECT_EQ(CloseJob(job), 1);
  EXPECT_EQ(Read("C:\\OUT\\chunks.prn"), big.substr(0, 32767)) << "the refused chunk wrote nothing";
}

TEST_F(Spool16Test, PagesAreKeptAsByteRanges) {
  // A printer that keeps printed jobs, so the record can be read afterwards.
  ASSERT_TRUE(AddTestPrinter("Keeper", "C:\\OUT\\kept.prn", "WinPrint",
                             PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS));
  // The name given as output is the printer's, so the job goes to that printer's port,
  // C:\OUT\kept.prn.
  HPJOB job = Open("Keeper");
  ASSERT_GT(job, 0);
  // Bytes written before the first page belong to the job but to no page, which is why the first
  // page starts at 4 and not at 0.
  EXPECT_EQ(Write(job, "head"), 4);
  EXPECT_EQ(EndSpoolPage(job), SP_ERROR) << "no page is open";
  EXPECT_EQ(StartSpoolPage(job), 1);
  EXPECT_EQ(StartSpoolPage(job), SP_ERROR) << "a page is open already";
  EXPECT_EQ(Write(job, "page one"), 8);
  EXPECT_EQ(EndSpoolPage(job), 1);
  EXPECT_EQ(StartSpoolPage(job), 1);
  EXPECT_EQ(EndSpoolPage(job), 1);  // an empty page
  EXPECT_EQ(StartSpoolPage(job), 1);
  // The page starts at 12, where the empty one ended, and CloseJob ends it at 12 + 5 = 17, the
  // size of the data.
  EXPECT_EQ(Write(job, "three"), 5);  // left open: CloseJob ends it
  DWORD id = SpoolJobIdOf(job);
  EXPECT_EQ(CloseJob(job), 1);

  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_EQ(info.state, SpoolJobState::Printed);
  EXPECT_EQ(info.printer, "Keeper");
  EXPECT_EQ(info.port, "C:\\OUT\\kept.prn");
  EXPECT_EQ(info.datatype, "RAW");
  ASSERT_EQ(info.pages.size(), 3u);
  // Each range is half open: "page one" is 8 bytes after the 4 of "head", so 4 to 12, and the
  // empty page has start and end both at 12.
  EXPECT_EQ(info.pages[0].start, 4u);
  EXPECT_EQ(info.pages[0].end, 12u);
  EXPECT_EQ(info.pages[1].start, 12u);
  EXPECT_EQ(info.pages[1].end, 12u);
  EXPECT_EQ(info.pages[2].start, 12u);
  EXPECT_EQ(info.pages[2].end, 17u);
  EXPECT_EQ(Read("C:\\OUT\\kept.prn"), "headpage onethree");
  EXPECT_EQ(Read(info.dataFile.c_str()), "headpage onethree") << "the job's data is the bytes as written";
}

TEST_F(Spool16Test, DeleteJobLeavesNoJobAndNoOutput) {
  HPJOB job = Open("C:\\OUT\\deleted.prn");
  ASSERT_GT(job, 0);
  EXPECT_EQ(Write(job, Pattern(5000)), 5000);
  // The page is left open on purpose: DeleteJob must not need EndSpoolPage first.
  EXPECT_EQ(StartSpoolPage(job), 1);
  EXPECT_EQ(DeleteJob(job, 0), 1);
  EXPECT_FALSE(Exists("C:\\OUT\\deleted.prn"));
  EXPECT_TRUE(FolderFiles("C:\\OUT").empty());
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(SpoolFolderFiles().empty());
  EXPECT_EQ(Write(job, "late"), SP_ERROR);
  EXPECT_EQ(DeleteJob(job, 0), SP_ERROR);
}

TEST_F(Spool16Test, JobDeletedFromOutsideEndsAtTheNextCall) {
  HPJOB job = Open("C:\\OUT\\cancelled.prn");
  ASSERT_GT(job, 0);
  EXPECT_EQ(Write(job, "before"), 6);
  // With a writer still holding the job this only marks it. The record stays until the writer's
  // CloseJob, which then discards the data instead of delivering it.
  EXPECT_EQ(DeleteSpoolJob(SpoolJobIdOf(job)), static_cast<DWORD>(ERROR_SUCCESS));
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(SpoolJobIdOf(job), info)) << "the writer still holds it";
  EXPECT_TRUE(info.deleteRequested);
  // SP_USERABORT tells the writer that the job was cancelled, where SP_ERROR would mean a bad
  // handle or argument.
  EXPECT_EQ(Write(job, "after"), SP_USERABORT);
  EXPECT_EQ(CloseJob(job), SP_USERABORT);
  EXPECT_FALSE(Exists("C:\\OUT\\cancelled.prn"));
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(SpoolFolderFiles().empty());
}

TEST_F(Spool16Test, FilePortWithoutAFileNameIsRefused) {
  EXPECT_EQ(Open("FILE:"), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(AddTestPrinter("QL Fax", "FILE:"));
  // The printer's port is looked up first and turns out to be "FILE:", so this meets the same
  // refusal as naming the port directly.
  EXPECT_EQ(Open("QL Fax"), SP_ERROR);
  EXPECT_EQ(Open(""), SP_ERROR);
  EXPECT_EQ(Open("C:\\OUT\\bad|name.prn"), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(SpoolFolderFiles().empty());
}

TEST_F(Spool16Test, DevicePortsAppendWholeJobsToTheirFile) {
  EXPECT_EQ(Spool16("LPT1:", "first job|"), 1);
  // Case and the closing colon do not matter: "lpt1" and "LPT1:" share LPT1.PRN, and the second
  // job is added after the first.
  EXPECT_EQ(Spool16("lpt1", "second job"), 1);
  EXPECT_EQ(Spool16("COM3:", "serial"), 1);
  EXPECT_EQ(Read("C:\\WINDOWS\\SPOOL\\PORTS\\LPT1.PRN"), "first job|second job");
  EXPECT_EQ(Read("C:\\WINDOWS\\SPOOL\\PORTS\\COM3.PRN"), "serial");
  EXPECT_EQ(Spool16("NUL", "nothing"), 1);
  EXPECT_EQ(Spool16("nul:", "nothing"), 1);
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(Spool16Test, ThePrinterOfAJob) {
  ASSERT_TRUE(AddTestPrinter("Alpha", "LPT2:", "WinPrint", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS));
  ASSERT_TRUE(AddTestPrinter("Beta", "LPT2:", "WinPrint", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS));
  // Takes the id before closing and ignores CloseJob's answer, since the job for the missing
  // folder fails there. The record can still be read in both cases: these printers keep printed
  // jobs, and a failed job stays queued.
  auto printerOf = [](HPJOB job) {
    DWORD id = SpoolJobIdOf(job);
    CloseJob(job);
    SpoolJobInfo info;
    EXPECT_TRUE(GetSpoolJob(id, info));
    return info.printer + "@" + info.port;
  };
  EXPECT_EQ(printerOf(Open("beta")), "Beta@LPT2:") << "a printer's name prints on its port";
  EXPECT_EQ(printerOf(Open("LPT2:")), "Alpha@LPT2:") << "else the first printer on the port";
  // (A folder that is missing keeps the job in the queue.)
  EXPECT_EQ(printerOf(Open("C:\\MISSING\\x.prn")), "@C:\\MISSING\\x.prn") << "no printer uses a file path";

  // The GDI layer names the DC's printer.
  SetSpoolDcLookup([](HDC hdc, std::string& printer) {
    // The handle values are only compared, never used as real device contexts. Answering false
    // means the lookup knows no printer for this one.
    if (hdc != reinterpret_cast<HDC>(0x1234)) return false;
    printer = "Beta";
    return true;
  });
  HPJOB job = OpenJob(const_cast<LPSTR>("LPT2:"), const_cast<LPSTR>("t"), reinterpret_cast<HDC>(0x1234));
  EXPECT_EQ(printerOf(job), "Beta@LPT2:");
  // An unknown device context falls back to the first printer on the port, as if none had been
  // given.
  job = OpenJob(const_cast<LPSTR>("LPT2:"), const_cast<LPSTR>("t"), reinterpret_cast<HDC>(0x9999));
  EXPECT_EQ(printerOf(job), "Alpha@LPT2:");
}

TEST_F(Spool16Test, RecordStreamIsToldByItsFirstBytes) {
  // The NUL port needs no output file, and keeping printed jobs leaves the record to read after
  // CloseJob.
  ASSERT_TRUE(AddTestPrinter("Keeper", "NUL", "WinPrint", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS));
  struct Case {
    std::string data;
    const char* datatype;
  } cases[] = {
      {StreamMagic() + "records", "QUMF"},
      {StreamMagic().substr(0, 7), "RAW"},
      {"QuMf\x09\0\0\0", "RAW"},
      {"\x1b%-12345X@PJL", "RAW"},
      {"", "RAW"},
  };
  for (const Case& c : cases) {
    // Every case needs a fresh job, because the type is told from the first bytes of that job.
    HPJOB job = Open("Keeper");
    DWORD id = SpoolJobIdOf(job);
    ASSERT_EQ(Write(job, c.data), static_cast<int>(c.data.size()));
    EXPECT_EQ(CloseJob(job), 1);
    SpoolJobInfo info;
    ASSERT_TRUE(GetSpoolJob(id, info));
    EXPECT_EQ(info.datatype, c.datatype) << c.data;
  }
}

TEST_F(Spool16Test, TheWritersDatatypeGoesBeforeTheFirstBytes) {
  ASSERT_TRUE(AddTestPrinter("Keeper", "NUL", "WinPrint", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS));
  struct Case {
    const char* declared;
    std::string data;
    const char* datatype;
  } cases[] = {
      {"QUMF", "", "QUMF"},  // declared before any byte
      {"qumf", "records without the magic", "QUMF"},
      {"RAW", StreamMagic() + "records", "RAW"},
  };
  for (const Case& c : cases) {
    HPJOB job = Open("Keeper");
    DWORD id = SpoolJobIdOf(job);
    // Must come before the first Write. The declared type then wins over the bytes: the stream
    // magic under "RAW" stays RAW, and "qumf" without the magic is recorded as "QUMF".
    EXPECT_TRUE(SetSpoolJobDatatype(job, c.declared)) << c.declared;
    ASSERT_EQ(Write(job, c.data), static_cast<int>(c.data.size()));
    EXPECT_EQ(CloseJob(job), 1);
    SpoolJobInfo info;
    ASSERT_TRUE(GetSpoolJob(id, info));
    EXPECT_EQ(info.datatype, c.datatype) << c.declared;
  }

  HPJOB job = Open("Keeper");
  EXPECT_FALSE(SetSpoolJobDatatype(job, "EMF"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
  EXPECT_FALSE(SetSpoolJobDatatype(job, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
  // A refused datatype does not harm the job, which still closes normally.
  EXPECT_EQ(CloseJob(job), 1);
  EXPECT_FALSE(SetSpoolJobDatatype(job, "RAW")) << "a closed job";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Spool16Test, OnlyWritableRegularFilesAreReplaced) {
  // A symbolic link in the target's place is not followed, a read-only file
  // is not replaced: the job stays queued with the error.
  symlink("/etc/passwd", Linux("C:\\OUT\\link.prn").c_str());
  EXPECT_EQ(Spool16("C:\\OUT\\link.prn", "data"), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  struct stat st;
  // lstat looks at the entry itself; stat would follow the link and say nothing about whether it
  // was replaced.
  ASSERT_EQ(lstat(Linux("C:\\OUT\\link.prn").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  WriteLinuxFile(Linux("C:\\OUT\\ro.prn"), "old");
  chmod(Linux("C:\\OUT\\ro.prn").c_str(), 0400);
  EXPECT_EQ(Spool16("C:\\OUT\\ro.prn", "new"), SP_ERROR);
  EXPECT_EQ(Read("C:\\OUT\\ro.prn"), "old");

  // A device port's file that is a pipe is not written either.
  MakeFolder("C:\\WINDOWS\\SPOOL\\PORTS");
  // A plain open of a pipe for writing waits for a reader, and there is none here, so the file's
  // kind has to be found out without such a wait.
  ASSERT_EQ(mkfifo(Linux("C:\\WINDOWS\\SPOOL\\PORTS\\LPT4.PRN").c_str(), 0600), 0);
  EXPECT_EQ(Spool16("LPT4:", "data"), SP_ERROR);

  std::vector<SpoolJobInfo> jobs = Jobs();
  // One failed job each for the link, the read-only file and the pipe, all kept in the queue with
  // their error.
  ASSERT_EQ(jobs.size(), 3u);
  for (const SpoolJobInfo& job : jobs) {
    EXPECT_EQ(job.state, SpoolJobState::Failed);
    EXPECT_EQ(job.lastError, static_cast<DWORD>(ERROR_ACCESS_DENIED)) << job.port;
  }
  EXPECT_EQ(FolderFiles("C:\\OUT").size(), 2u) << "no temporary file is left";

  // An existing writable file is replaced whole, not written over.
  WriteLinuxFile(Linux("C:\\OUT\\old.prn"), "a much longer old content");
  // Writing over the old bytes without cutting the file would leave "shorth longer old content".
  EXPECT_EQ(Spool16("C:\\OUT\\old.prn", "short"), 1);
  EXPECT_EQ(Read("C:\\OUT\\old.prn"), "short");
}

}  // namespace
}  // namespace mfp::test
