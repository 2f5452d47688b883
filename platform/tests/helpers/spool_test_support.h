// Shared pieces of the spooler's tests: a fresh root with printers, and
// files read back under the root with plain Linux calls.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/spool16.h"
#include "win/spooler.h"
#include "win/winspool.h"

namespace mfp::test {

class SpoolFixture : public RootFixture {
 protected:
  void TearDown() override {
    SetMonitorPortOpener(nullptr);
    SetSpoolDcLookup(nullptr);
    UnloadPortMonitors();
    RootFixture::TearDown();
  }

  // Installs a printer through AddPrinter; answers true when it was added.
  static bool AddTestPrinter(const char* name, const char* port, const char* processor = "WinPrint",
                             DWORD attributes = PRINTER_ATTRIBUTE_LOCAL) {
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<LPSTR>(name);
    info.pPortName = const_cast<LPSTR>(port);
    info.pDriverName = const_cast<LPSTR>("Velloran QL Fax");
    info.pPrintProcessor = const_cast<LPSTR>(processor);
    info.pDatatype = const_cast<LPSTR>("RAW");
    info.Attributes = attributes;
    info.Priority = 1;
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!h) return false;
    ClosePrinter(h);
    return true;
  }

  static std::string Linux(const char* windowsPath) {
    std::string path;
    MapPath(windowsPath, path);
    return path;
  }
  static bool Exists(const char* windowsPath) {
    struct stat st;
    return lstat(Linux(windowsPath).c_str(), &st) == 0;
  }
  static std::string Read(const char* windowsPath) { return ReadLinuxFile(Linux(windowsPath)); }
  static void MakeFolder(const char* windowsPath) { MakeDirs(Linux(windowsPath)); }

  // Bytes that differ from position to position and from seed to seed.
  static std::string Pattern(size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return bytes;
  }

  static std::vector<SpoolJobInfo> Jobs() {
    std::vector<SpoolJobInfo> jobs;
    ListSpoolJobs(jobs);
    return jobs;
  }

  // Names in the spool folder besides its lock file (left-over temporary or
  // job files show here).
  static std::vector<std::string> SpoolFolderFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Linux(kSpoolFolder), ec))
      if (e.path().filename() != "QUEUE.LCK") names.push_back(e.path().filename().string());
    return names;
  }
  static std::vector<std::string> FolderFiles(const char* windowsFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Linux(windowsFolder), ec))
      names.push_back(e.path().filename().string());
    return names;
  }

  // A 16-bit job to `output` holding `data`, written in chunks of at most
  // 32767 bytes; answers CloseJob's answer (or the failing call's).
  static int Spool16(const char* output, const std::string& data, const char* title = "test") {
    HPJOB job = OpenJob(const_cast<LPSTR>(output), const_cast<LPSTR>(title), nullptr);
    if (job <= 0) return job;
    for (size_t at = 0; at < data.size(); at += SP_MAXCHUNK) {
      int n = static_cast<int>(std::min<size_t>(SP_MAXCHUNK, data.size() - at));
      int rc = WriteSpool(job, const_cast<LPSTR>(data.data() + at), n);
      if (rc != n) {
        DeleteJob(job, 0);
        return rc;
      }
    }
    return CloseJob(job);
  }

  // The driver's record-stream magic record, which makes a job a record
  // stream.
  static std::string StreamMagic() { return std::string("QuMf\x08\0\0\0", 8); }
};

}  // namespace mfp::test
