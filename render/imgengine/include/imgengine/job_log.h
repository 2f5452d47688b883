// Lines in the log file of a log context ("imeLog.txt"): the engine's, the
// render program's and the print processor's, and the messages of the
// output module's engine, which are sent there while a job runs. Each line
// is "<date> <time> ERROR|NOTICE <function>: <text>".
#pragma once

#include <cstdarg>
#include <mutex>
#include <string>

#include "imgengine/ime.h"

namespace ime {

class JobLog {
 public:
  // `function` names the writer in the lines ("ImeRender", "RenderMain").
  JobLog(LogContext* context, const char* function);
  ~JobLog();  // gives the module engines' messages back to their own log
  JobLog(const JobLog&) = delete;
  JobLog& operator=(const JobLog&) = delete;

  void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Notice(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The first error of the job (what its failure is reported as).
  const std::string& firstError() const { return firstError_; }

  // Sends the messages of the engines an output module imports here.
  void TakeEngineMessages();

 private:
  void Write(int level, const char* function, const char* text);
  void WriteFormatted(int level, const char* format, va_list args);
  static int EngineMessage(void* self, int level, const char* function, const char* text);
  LogContext* context_;
  const char* function_;
  std::mutex writing_;  // lines may come from the job's pool threads
  std::string firstError_;
  bool sinkSet_ = false;
};

}  // namespace ime
