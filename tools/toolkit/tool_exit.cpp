#include "tool_exit.h"

#include <cstdio>

namespace mfptool {

void Tool::Say(const std::string& what) const { std::fprintf(stderr, "%s: %s\n", name, what.c_str()); }

int Tool::Usage(const char* why) const {
  if (why) Say(why);
  std::fputs(usage, stderr);
  return kBadInput;
}

int Tool::Fail(const std::string& what) const {
  Say(what);
  return kFailed;
}

int Tool::Bad(const std::string& what) const {
  Say(what);
  return kBadInput;
}

}  // namespace mfptool
