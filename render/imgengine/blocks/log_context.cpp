// The log file's context and where the log file lies.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "imgengine/ime.h"
#include "win/errors.h"
#include "win/registry.h"
#include "win/system.h"

namespace ime {

namespace {

constexpr char kDefaultDirectory[] = "c:\\Temp\\";
constexpr char kLogName[] = "imeLog.txt";
constexpr DWORD kDirectorySize = 260;

std::string OutputDirectory() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velloran Imaging", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return kDefaultDirectory;
  char value[kDirectorySize + 1] = {};
  DWORD type = 0, size = kDirectorySize;
  const LONG read = RegQueryValueExA(key, "OutputDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ) return kDefaultDirectory;
  return std::string(value, strnlen(value, kDirectorySize));
}

}  // namespace

std::string LogFilePath() {
  std::string dir = OutputDirectory();
  if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) dir += '\\';
  std::string path = dir + kLogName;
  // A path of MAX_PATH or more names no file the system can open.
  if (path.size() >= MAX_PATH) path = std::string(kDefaultDirectory) + kLogName;
  return path;
}

LogContext* CreateLogContext(const std::string& path) {
  auto* log = static_cast<LogContext*>(std::calloc(1, sizeof(LogContext) + path.size() + 1));
  if (!log) return nullptr;
  char* text = reinterpret_cast<char*>(log + 1);
  std::memcpy(text, path.c_str(), path.size() + 1);
  log->path = text;
  log->startTime = static_cast<DWORD>(std::time(nullptr));
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  log->frequency = frequency.QuadPart;
  InitializeCriticalSection(&log->lock);
  return log;
}

void FreeLogContext(LogContext* log) {
  if (!log) return;
  DeleteCriticalSection(&log->lock);
  std::free(log);
}

}  // namespace ime
