// The child's side of starting a program: the command line, show state,
// current directory and exit pipe handed over by the parent.
#include "process_startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "win/process.h"

namespace mfp {
namespace {

// Collects once what the parent handed over and answers the Win32 startup and exit calls from that
// one record. ReadStartup fills a Startup from /proc and the environment, and GetStartup keeps it
// in a static that the accessors share, so later changes to the environment have no effect.
// ExitProcess closes the loop by sending the full exit code back through the pipe found at
// startup.
struct Startup {
  std::vector<std::string> argv;
  std::string commandLine;
  bool hasShow = false;
  WORD show = 0;
  std::string currentDirectory;
  int exitFd = -1;
  pid_t parent = 0;
};

std::vector<std::string> ReadOwnArgv() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> argv;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    argv.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return argv;
}

// Rejects null, empty text, trailing characters and anything above max. An overflowing number is
// rejected too, because strtoul then returns ULONG_MAX. The value may be overwritten even when the
// result is false.
bool ParseNumber(const char* text, unsigned long max, unsigned long& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  value = strtoul(text, &end, 10);
  return *end == '\0' && value <= max;
}

// "X:\..." as the parent normalised it.
bool LooksLikeWindowsDirectory(const char* text) {
  // The tests run left to right and stop at a terminator, so a short string such as "C" is not
  // read past its end.
  return text && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z') && text[1] == ':' && text[2] == '\\' &&
         strlen(text) < 4 * MAX_PATH;
}

Startup ReadStartup() {
  Startup s;
  s.parent = getppid();
  s.argv = ReadOwnArgv();
  const char* start = getenv("MFP_START");
  if (start && *start && FileIdentity("/proc/self/exe") == start) {
    // The line is kept only if splitting it gives exactly the argv received; otherwise it stays
    // empty and is rebuilt from argv below.
    if (const char* line = getenv("MFP_CMDLINE"); line && SplitCommandLine(line) == s.argv) s.commandLine = line;
    unsigned long value = 0;
    if (ParseNumber(getenv("MFP_SHOW"), 0xFFFF, value)) {
      s.hasShow = true;
      s.show = static_cast<WORD>(value);
    }
    if (const char* cwd = getenv("MFP_CWD"); LooksLikeWindowsDirectory(cwd)) s.currentDirectory = cwd;
    struct stat st;
    // The limit keeps the cast to int in range, and the FIFO test keeps ExitProcess from writing
    // its code into some other open descriptor.
    if (ParseNumber(getenv("MFP_EXIT_FD"), 1 << 20, value) && fstat(static_cast<int>(value), &st) == 0 &&
        S_ISFIFO(st.st_mode)) {
      s.exitFd = static_cast<int>(value);
      fcntl(s.exitFd, F_SETFD, FD_CLOEXEC);  // not for the programs this one starts
    }
  }
  if (s.commandLine.empty()) s.commandLine = BuildCommandLine(s.argv);
  return s;
}

Startup& GetStartup() {
  static Startup startup = ReadStartup();
  return startup;
}

// Read while the library loads, so the exit pipe is never passed on.
[[maybe_unused]] const bool g_startupRead = (GetStartup(), true);

}  // namespace

std::string FileIdentity(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return "";
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

const std::vector<std::string>& ProgramArguments() { return GetStartup().argv; }

bool StartupShowState(WORD& show) {
  const Startup& s = GetStartup();
  if (s.hasShow) show = s.show;
  return s.hasShow;
}

bool ParentProcessEnded() {
  const pid_t parent = GetStartup().parent;
  // An orphan is given a new parent, so a changed getppid means the first one ended. A process
  // whose parent was already 1 at startup reports false.
  return parent > 1 && getppid() != parent;
}

std::string InitialCurrentDirectory() {
  const Startup& s = GetStartup();
  return s.currentDirectory.empty() ? std::string("C:\\") : s.currentDirectory;
}

}  // namespace mfp

// Points into the shared record, so each call returns the same buffer and a caller's edits stay
// visible to later calls.
extern "C" LPSTR GetCommandLineA(void) { return mfp::GetStartup().commandLine.data(); }

extern "C" void GetStartupInfoA(LPSTARTUPINFOA lpStartupInfo) {
  if (!lpStartupInfo) return;
  memset(lpStartupInfo, 0, sizeof(*lpStartupInfo));
  lpStartupInfo->cb = sizeof(*lpStartupInfo);
  WORD show = 0;
  if (mfp::StartupShowState(show)) {
    lpStartupInfo->dwFlags = STARTF_USESHOWWINDOW;
    lpStartupInfo->wShowWindow = show;
  }
}

extern "C" void ExitProcess(UINT uExitCode) {
  int fd = mfp::GetStartup().exitFd;
  if (fd >= 0) {
    // Lowest byte first: code 259 (0x103) is sent as 03 01 00 00, while the exit status below can
    // carry only 3.
    unsigned char code[4] = {static_cast<unsigned char>(uExitCode), static_cast<unsigned char>(uExitCode >> 8),
                             static_cast<unsigned char>(uExitCode >> 16),
                             static_cast<unsigned char>(uExitCode >> 24)};
    ssize_t written = write(fd, code, sizeof(code));
    (void)written;  // without it the parent still sees the low byte
  }
  exit(static_cast<int>(uExitCode & 0xFF));
}
