// Helpers of the settings core's tests: a private root with the trace
// folder, the compiled sample models, and running a checking program.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pnm_bitmap.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/printerdata.h"
#include "win/registry.h"

extern char** environ;

namespace coretest {

// The value of a field of a packed record: the records' fields may lie at
// any address, so assertions take them by value, never by reference.
template <class T>
T Packed(T value) {
  return value;
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  const std::string s = ReadFileText(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

inline void WriteFileBytes(const std::string& path, const void* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(n));
}

// A compiled sample model ("VERANTOC5200") from the build.
inline std::vector<uint8_t> SampleModel(const std::string& name) {
  return ReadFileBytes(std::string(MFP_BUILD_DIR_PATH) + "/resources/models/" + name + ".XPI");
}

inline std::string SourceDir() { return MFP_SOURCE_DIR_PATH; }

// Runs a program (argument vector, no shell) with its output into a file.
// Answers its exit status, or -1 when it could not be run.
inline int RunToFile(const std::vector<std::string>& argv, const std::string& outPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Decodes a bitmap file image with netpbm's bmptopnm (an independent
// reader) and compares its pixels with the plain netpbm picture it was made
// from (a path below the source folder). `dir` holds the work files.
inline void ExpectBitmapMatches(const void* image, size_t size, const std::string& source,
                                const std::string& dir) {
  const std::string bmp = dir + "/picture.bmp", pnm = dir + "/picture.pnm", plain = dir + "/plain.pnm";
  WriteFileBytes(bmp, image, size);
  ASSERT_EQ(RunToFile({"bmptopnm", bmp}, pnm), 0);
  ASSERT_EQ(RunToFile({"pnmtoplainpnm", pnm}, plain), 0);
  mfptool::Picture decoded, original;
  std::string error;
  ASSERT_TRUE(mfptool::ParsePlainPnm(ReadFileText(plain), &decoded, &error)) << error;
  ASSERT_TRUE(mfptool::ParsePlainPnm(ReadFileText(SourceDir() + "/" + source), &original, &error)) << error;
  ASSERT_EQ(decoded.width, original.width) << source;
  ASSERT_EQ(decoded.height, original.height) << source;
  EXPECT_EQ(decoded.pixels, original.pixels) << source;
}

// Sets a REG_SZ or REG_MULTI_SZ value (texts joined by zeros) under a key
// of HKEY_LOCAL_MACHINE, creating the key.
inline void SetMachineValue(const std::string& key, const char* name, DWORD type,
                            const std::vector<std::string>& texts) {
  std::string data;
  for (const std::string& t : texts) data += t + '\0';
  if (type == REG_MULTI_SZ) data += '\0';
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, key.c_str(), &h), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(h, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(h);
}

// Installs a printer of a model and the model's driver file lists. An
// empty list leaves that value out.
struct DriverFiles {
  std::vector<std::string> dependent;
  std::string data, help, driver;
};
inline void InstallPrinter(const std::string& printer, const std::string& model, const DriverFiles& files) {
  if (!model.empty())
    SetMachineValue(std::string(MFP_PRINTERS_KEY) + "\\" + printer, PD_PRINTER_DRIVER, REG_SZ, {model});
  else
    SetMachineValue(std::string(MFP_PRINTERS_KEY) + "\\" + printer, "Port", REG_SZ, {"FILE:"});
  const std::string driver = std::string(MFP_DRIVERS_KEY) + "\\" + (model.empty() ? printer : model);
  if (!files.dependent.empty()) SetMachineValue(driver, "Dependent Files", REG_MULTI_SZ, files.dependent);
  if (!files.data.empty()) SetMachineValue(driver, "Data File", REG_SZ, {files.data});
  if (!files.help.empty()) SetMachineValue(driver, "Help File", REG_SZ, {files.help});
  if (!files.driver.empty()) SetMachineValue(driver, "Driver", REG_SZ, {files.driver});
}

// The system directory under a root, created.
inline std::string SystemDir(const std::string& root) {
  const std::string dir = root + "/c/WINDOWS/SYSTEM";
  mfp::MakeDirs(dir);
  return dir;
}

// A printer of a compiled sample model ("VERANTO7140"): the model file in
// the system directory, the model's driver key listing it with the core
// driver file FAX.DRV (so the fax language module is found) and `extra`
// files, and the printer's key. The model's name is read from the file.
inline std::string SampleModelName(const std::string& file) {
  const std::vector<uint8_t> xpi = SampleModel(file);
  if (xpi.size() < 64) return "";
  uint32_t at = 0;
  std::memcpy(&at, xpi.data() + 4, 4);
  std::string name;
  for (size_t i = at; i < xpi.size() && xpi[i] != 0; ++i) name += char(xpi[i]);
  return name;
}
inline void InstallSamplePrinter(const std::string& root, const std::string& printer, const std::string& file,
                                 const std::vector<std::string>& extra = {}) {
  const std::vector<uint8_t> xpi = SampleModel(file);
  WriteFileBytes(SystemDir(root) + "/" + file + ".XPI", xpi.data(), xpi.size());
  std::vector<std::string> dependent = {file + ".XPI", "FAX.DRV"};
  dependent.insert(dependent.end(), extra.begin(), extra.end());
  InstallPrinter(printer, SampleModelName(file), {dependent, "", "", "FAX.DRV"});
}

// A private root whose C:\TEMP exists, so that traces are written.
class TraceRoot : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    unsetenv("MFP_TRACE");
    unsetenv("MFP_TRACE_MAX");
    mkdir((root_ + "/c").c_str(), 0700);
    mkdir((root_ + "/c/TEMP").c_str(), 0700);
  }
  std::string Trace() { return ReadFileText(root_ + "/c/TEMP/trace.out"); }
  bool Traced(const std::string& line) { return Trace().find(line) != std::string::npos; }
};

}  // namespace coretest
