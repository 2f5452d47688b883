// mfp-rc: compiles a resource script into the resource blob of a module.
//
//   mfp-rc SCRIPT.rcs -o OUT.res [-c OUT.cpp]
//
// OUT.res is the blob itself; OUT.cpp defines it as the module's exported
// `mfp_resources`, to be compiled into the module.
#include <cstdio>
#include <cstring>
#include <string>

#include "rc_script.h"
#include "script_lexer.h"
#include "tool_exit.h"

namespace {

constexpr mfptool::Tool kTool{"mfp-rc", "usage: mfp-rc SCRIPT.rcs -o OUT.res [-c OUT.cpp]\n"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) return kTool.Usage();
  std::string input = argv[1], resOut, cppOut;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "-o") == 0) resOut = argv[i + 1];
    else if (std::strcmp(argv[i], "-c") == 0) cppOut = argv[i + 1];
  }
  if (resOut.empty()) return kTool.Bad("-o is required");
  std::string text, error;
  if (!mfptool::ReadTextFile(input, &text)) {
    return kTool.Fail("cannot read " + input);
  }
  const size_t slash = input.find_last_of('/');
  rc::Script script;
  if (!rc::ParseScript(text, slash == std::string::npos ? "." : input.substr(0, slash), &script, &error)) {
    fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
    return mfptool::kFailed;
  }
  const std::vector<uint8_t> blob = rc::ResourceBlob(script);
  if (!mfptool::WriteBinaryFile(resOut, blob)) return kTool.Fail("cannot write " + resOut);
  if (!cppOut.empty()) {
    const std::string source = rc::BlobSource(blob);
    if (!mfptool::WriteBinaryFile(cppOut, std::vector<uint8_t>(source.begin(), source.end())))
      return kTool.Fail("cannot write " + cppOut);
  }
  return mfptool::kOk;
}
