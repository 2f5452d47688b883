// The render program's command line:
//   spoolrender -o <module> -r <library> -p <printer> -j <number> -b <number> [-g] [-h <number>] <metafile>
// Switch letters are case-sensitive; a value may follow its letter in the
// same argument or stand in the next one (taken as it is, even when it
// begins with a dash). Numbers are decimal, "0x" hexadecimal or, with a
// leading 0, octal; a number without digits, one of all 32 bits set or
// beyond 32 bits, and (for -b and -h) 0 are bad. A bad number, a missing
// value, another letter, text behind -g, a missing or second metafile
// path: the line is refused and nothing is rendered.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace spoolrender {

struct RenderArgs {
  std::string module;                     // -o; ".dll" added unless it ends so; empty when absent
  std::string library = "imgengine.dll";  // -r, the same rule
  std::string printer;                    // -p
  bool hasPrinter = false;
  DWORD jobId = 0;       // -j
  DWORD bufferSize = 0;  // -b
  DWORD flags = 0;       // IME_OPTION_G for -g
  std::string metafile;  // the one argument without a dash
};

// The arguments after the program name. False with the reason in `error`.
bool ParseRenderArgs(const std::vector<std::string>& args, RenderArgs* out, std::string* error);

}  // namespace spoolrender
