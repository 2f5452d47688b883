// What every command-line tool answers: the exit codes and the two ways a
// run ends early, with a message on standard error that names the tool.
#pragma once

#include <string>

namespace mfptool {

constexpr int kOk = 0;        // done
constexpr int kFailed = 1;    // the system or a file refused the work
constexpr int kBadInput = 2;  // bad command line or bad input text

// A tool's name and its usage text (which ends with a line break).
struct Tool {
  const char* name;
  const char* usage;

  // "<name>: <why>" when there is a reason, then the usage; kBadInput.
  int Usage(const char* why = nullptr) const;
  // "<name>: <what>"; kFailed.
  int Fail(const std::string& what) const;
  // "<name>: <what>"; kBadInput, for input the tool cannot take.
  int Bad(const std::string& what) const;
  // "<name>: <what>" alone.
  void Say(const std::string& what) const;
};

}  // namespace mfptool
