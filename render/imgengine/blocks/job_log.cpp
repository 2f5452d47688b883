// Writing the job's log lines.
#include "imgengine/job_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "engines/engine_api.h"
#include "win/files.h"
#include "win/module.h"

namespace ime {

namespace {

const char* const kModuleEngines[] = {"prnengine.dll", "telengine.dll"};

void SetEngineSinks(EngLogSinkFn sink, void* context) {
  for (const char* name : kModuleEngines) {
    HMODULE engine = GetModuleHandleA(name);
    if (!engine) continue;
    if (auto set = reinterpret_cast<EngSetLogSinkFn>(GetProcAddress(engine, "EngSetLogSink"))) set(sink, context);
  }
}

}  // namespace

JobLog::JobLog(LogContext* context, const char* function) : context_(context), function_(function) {}

JobLog::~JobLog() {
  if (sinkSet_) SetEngineSinks(nullptr, nullptr);
}

void JobLog::TakeEngineMessages() {
  SetEngineSinks(&JobLog::EngineMessage, this);
  sinkSet_ = true;
}

int JobLog::EngineMessage(void* self, int level, const char* function, const char* text) {
  static_cast<JobLog*>(self)->Write(level, function, text);
  return 0;
}

void JobLog::Write(int level, const char* function, const char* text) {
  std::lock_guard<std::mutex> lock(writing_);
  if (level == ENG_LOG_ERROR && firstError_.empty()) firstError_ = std::string(function) + ": " + text;
  if (!context_ || !context_->path) return;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  const std::string line = std::string(stamp) + (level == ENG_LOG_ERROR ? " ERROR " : " NOTICE ") + function + ": " +
                           text + "\r\n";
  EnterCriticalSection(&context_->lock);
  HANDLE file = CreateFileA(context_->path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
  }
  LeaveCriticalSection(&context_->lock);
}

void JobLog::Error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(ENG_LOG_ERROR, format, args);
  va_end(args);
}

void JobLog::Notice(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(ENG_LOG_NOTICE, format, args);
  va_end(args);
}

void JobLog::WriteFormatted(int level, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  Write(level, function_, text);
}

}  // namespace ime
