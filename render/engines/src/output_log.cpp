// Ordinal 10 (output write) and ordinal 11 (messages).
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "engine_objects.h"
#include "engine_profile.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/errors.h"
#include "win/registry.h"

namespace eng {

namespace {

// Guards the sink pair and the file append. A sink runs with it held and must not call EngLog or
// EngSetLogSink, since std::mutex is not recursive.
std::mutex logLock;
EngLogSinkFn logSink = nullptr;
void* logContext = nullptr;

// "imeLog.txt" in the OutputDir of the maker's key, else in "c:\\Temp\\".
std::string LogFilePath() {
  char dir[MAX_PATH + 1] = "c:\\Temp\\";
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velloran Imaging", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char value[MAX_PATH + 1] = {};
    DWORD type = 0, size = MAX_PATH;
    if (RegQueryValueEx(key, "OutputDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      // A registry string may come back without its terminator; the query was offered MAX_PATH
      // bytes, so this index stays inside the array.
      value[std::min<DWORD>(size, MAX_PATH)] = 0;
      std::strcpy(dir, value);
    }
    RegCloseKey(key);
  }
  std::string path = dir;
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path + "imeLog.txt";
}

void AppendToLogFile(const std::string& line) {
  HANDLE file = CreateFileA(LogFilePath().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // OPEN_ALWAYS keeps an existing file but starts at offset 0; without the seek each message would
  // overwrite the oldest ones.
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

}  // namespace eng

using namespace eng;

extern "C" {

// A zero count succeeds without reaching the sink, even with null data, but the handle must still
// resolve to a sink with a write function.
int EngWrite(DWORD output, const void* data, DWORD count) {
  EngOutputSink* sink = Resolve<EngOutputSink>(output);
  if (!sink || !sink->write || (count && !data)) return ENG_ERROR_ARGUMENT;
  if (count == 0) return 0;
  return sink->write(sink->context, static_cast<const BYTE*>(data), count) == 0 ? 0 : ENG_ERROR_WRITE;
}

void EngLog(int level, const char* function, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 1023 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  if (!function) function = "";
  std::lock_guard<std::mutex> hold(logLock);
  if (logSink) {
    logSink(logContext, level, function, text);
    return;
  }
  // Every level but ENG_LOG_ERROR is labelled NOTICE.
  AppendToLogFile(std::string(ThisEngine().name) + (level == ENG_LOG_ERROR ? " ERROR " : " NOTICE ") + function +
                  ": " + text + "\r\n");
}

// Waits for a sink call in progress, so once this returns the former pair is no longer used. A
// null sink sends messages back to the file.
void EngSetLogSink(EngLogSinkFn sink, void* context) {
  std::lock_guard<std::mutex> hold(logLock);
  logSink = sink;
  logContext = sink ? context : nullptr;
}

}  // extern "C"
