// Test helper: writes what it was started with to the file named by
// $PROC_DUMP_FILE (entries "key=value", each ended by a NUL byte), then
// exits with 7. The file appears complete at once (written, then renamed).
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/module.h"
#include "win/paths.h"
#include "win/process.h"

int main(int argc, char** argv) {
  const char* target = getenv("PROC_DUMP_FILE");
  if (!target) return 1;
  std::string out;
  auto add = [&](const std::string& key, const std::string& value) {
    out += key + "=" + value;
    out += '\0';
  };
  for (int i = 0; i < argc; ++i) add("arg", argv[i]);
  add("cmdline", GetCommandLineA());
  add("tail", mfp::CommandLineTail(GetCommandLineA()));
  WORD show = 0;
  add("show", mfp::StartupShowState(show) ? std::to_string(show) : "none");
  STARTUPINFOA si;
  GetStartupInfoA(&si);
  add("startupflags", std::to_string(si.dwFlags));
  add("cwd", mfp::CurrentDirectory());
  char linuxCwd[PATH_MAX];
  add("linuxcwd", getcwd(linuxCwd, sizeof(linuxCwd)) ? linuxCwd : "");
  char fileName[MAX_PATH];
  GetModuleFileNameA(nullptr, fileName, sizeof(fileName));
  add("filename", fileName);
  for (const char* name : {"PROC_EXTRA", "MFP_ROOT"}) {
    const char* value = getenv(name);
    add(std::string("env:") + name, value ? value : "(unset)");
  }
  int flags = fcntl(3, F_GETFD);
  add("fd3", flags == -1 ? "closed" : (flags & FD_CLOEXEC) ? "close-on-exec" : "inherited");
  std::string more;
  for (int fd = 4; fd < 64; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) more += std::to_string(fd) + " ";
  }
  add("fds", more);
  std::string temp = std::string(target) + ".part";
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return 2;
  fwrite(out.data(), 1, out.size(), f);
  fclose(f);
  rename(temp.c_str(), target);
  return 7;
}
