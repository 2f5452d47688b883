// Starting programs (WinExec, CreateProcess) with posix_spawn and an
// argument vector, and the waitable process objects behind their handles.
//
// Each started program gets a reaper thread that waits for it to end, takes
// its exit code and wakes the waiters, so no program is left a zombie even
// when nobody keeps its handle.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "process_startup.h"
#include "search_path.h"
#include "sync_object.h"
#include "win/errors.h"
#include "win/paths.h"
#include "win/process.h"
#include "win/root_files.h"

extern char** environ;

namespace mfp {
namespace {

constexpr intptr_t kCurrentProcessPseudoHandle = -1;

// A started program. Guarded by WaitMutex().
struct ChildState {
  pid_t pid = 0;
  bool self = false;      // this process (OpenProcess of the own id)
  int exitPipe = -1;      // read end: the full code written by ExitProcess
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  bool terminated = false;
  DWORD terminateCode = 0;
  bool polled = false;    // no reaper thread could be started
};

class ProcessObject : public SyncObject {
 public:
  ProcessObject(std::shared_ptr<ChildState> state, bool mainThread)
      : state_(std::move(state)), mainThread_(mainThread) {}
  const char* Kind() const override { return mainThread_ ? "thread" : "process"; }
  bool NeedsPolling() const override { return state_->polled; }
  bool ReadyFor(uint64_t) override;
  const std::shared_ptr<ChildState>& State() const { return state_; }

 private:
  std::shared_ptr<ChildState> state_;
  bool mainThread_;
};

struct ChildTable {
  std::mutex mutex;
  std::unordered_map<pid_t, std::weak_ptr<ChildState>> children;
};

ChildTable& Children() {
  static ChildTable* table = new ChildTable;
  return *table;
}

// Records how the program ended; WaitMutex() held.
void Finish(ChildState& s, int status) {
  DWORD code = 0;
  if (WIFEXITED(status)) {
    code = static_cast<DWORD>(WEXITSTATUS(status));
    unsigned char full[4];
    if (s.exitPipe >= 0 && read(s.exitPipe, full, sizeof(full)) == 4 && full[0] == (code & 0xFF))
      code = full[0] | (full[1] << 8) | (full[2] << 16) | (static_cast<DWORD>(full[3]) << 24);
  } else if (WIFSIGNALED(status)) {
    code = s.terminated ? s.terminateCode : 128 + static_cast<DWORD>(WTERMSIG(status));
  }
  if (s.exitPipe >= 0) close(s.exitPipe);
  s.exitPipe = -1;
  s.ended = true;
  s.exitCode = code;
  {
    ChildTable& t = Children();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.children.erase(s.pid);
  }
  NotifyWaiters();
}

// Waits for the program without reaping it, so that its id cannot be
// reused while TerminateProcess may still signal it, then reaps it with
// WaitMutex() held.
void Reap(std::shared_ptr<ChildState> s) {
  siginfo_t info;
  int rc;
  do {
    rc = waitid(P_PID, s->pid, &info, WEXITED | WNOWAIT);
  } while (rc != 0 && errno == EINTR);
  std::lock_guard<std::mutex> lock(WaitMutex());
  int status = 0;
  if (rc != 0 || waitpid(s->pid, &status, 0) != s->pid) status = 0;  // reaped elsewhere (SIGCHLD ignored)
  Finish(*s, status);
}

bool ProcessObject::ReadyFor(uint64_t) {
  if (state_->polled && !state_->ended) {
    int status = 0;
    pid_t rc = waitpid(state_->pid, &status, WNOHANG);
    if (rc == state_->pid || (rc < 0 && errno == ECHILD)) Finish(*state_, rc < 0 ? 0 : status);
  }
  return state_->ended;
}

DWORD ErrorOfErrno(int e) {
  switch (e) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
      return ERROR_BAD_EXE_FORMAT;
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    default:
      return ERROR_NOT_ENOUGH_MEMORY;
  }
}

bool IsStartVariable(const std::string& entry) {
  for (const char* name : kStartVariables) {
    size_t len = strlen(name);
    if (entry.compare(0, len, name) == 0 && entry.size() > len && entry[len] == '=') return true;
  }
  return false;
}

bool HasVariable(const std::vector<std::string>& env, const char* name) {
  size_t len = strlen(name);
  for (const std::string& e : env) {
    if (e.compare(0, len, name) == 0 && e.size() > len && e[len] == '=') return true;
  }
  return false;
}

// The child's environment: the caller's block or ours, without stale start
// variables, with the root and search path it needs, and its start data.
std::vector<std::string> ChildEnvironment(const char* block) {
  std::vector<std::string> env;
  if (block) {
    for (const char* p = block; *p; p += strlen(p) + 1) env.emplace_back(p);
  } else {
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  }
  std::erase_if(env, IsStartVariable);
  if (!HasVariable(env, "MFP_ROOT")) env.push_back("MFP_ROOT=" + RootDir());
  if (const char* path = getenv("MFP_PATH"); path && !HasVariable(env, "MFP_PATH"))
    env.push_back(std::string("MFP_PATH=") + path);
  return env;
}

struct StartRequest {
  const char* application = nullptr;
  const char* commandLine = nullptr;
  const char* environment = nullptr;
  const char* currentDirectory = nullptr;
  bool hasShow = false;
  WORD show = 0;
};

// Starts a program; answers 0 or a Windows error code.
DWORD Start(const StartRequest& r, std::shared_ptr<ChildState>& started) {
  // Without a command line the program's name is one (quoted, so that a
  // name with blanks stays one word).
  std::string line = r.commandLine && *r.commandLine ? std::string(r.commandLine)
                     : r.application && *r.application ? BuildCommandLine({r.application})
                                                         : std::string();
  std::vector<std::string> argv = SplitCommandLine(line.c_str());
  if (argv.empty()) return ERROR_FILE_NOT_FOUND;
  std::string program = r.application && *r.application ? r.application : argv[0];
  std::string path;
  if (!FindProgram(program.c_str(), path)) return GetLastError();

  std::string windowsDir = CurrentDirectory();
  std::string linuxDir;
  if (r.currentDirectory && *r.currentDirectory) {
    if (!NormalizeWindowsPath(r.currentDirectory, windowsDir) || !MapPath(windowsDir.c_str(), linuxDir) ||
        !IsFolderBeneath(linuxDir))
      return ERROR_DIRECTORY;
  }

  std::vector<std::string> env = ChildEnvironment(r.environment);
  env.push_back("MFP_START=" + FileIdentity(path.c_str()));
  env.push_back("MFP_CMDLINE=" + line);
  env.push_back("MFP_CWD=" + windowsDir);
  env.push_back("MFP_EXIT_FD=" + std::to_string(kChildExitFd));
  if (r.hasShow) env.push_back("MFP_SHOW=" + std::to_string(r.show));

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return ErrorOfErrno(errno);
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kChildExitFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, kChildExitFd + 1);  // nothing else is inherited
  if (!linuxDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, linuxDir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attr, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attr, &signals);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argvPtrs;
  for (std::string& a : argv) argvPtrs.push_back(a.data());
  argvPtrs.push_back(nullptr);
  std::vector<char*> envPtrs;
  for (std::string& e : env) envPtrs.push_back(e.data());
  envPtrs.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argvPtrs.data(), envPtrs.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return ErrorOfErrno(rc);
  }

  auto state = std::make_shared<ChildState>();
  state->pid = pid;
  state->exitPipe = pipeFds[0];
  {
    ChildTable& t = Children();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.children[pid] = state;
  }
  try {
    std::thread(Reap, state).detach();
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> lock(WaitMutex());
    state->polled = true;
  }
  started = std::move(state);
  return 0;
}

std::shared_ptr<ChildState> SelfState() {
  static std::shared_ptr<ChildState>* self = [] {
    auto s = std::make_shared<ChildState>();
    s->pid = getpid();
    s->self = true;
    return new std::shared_ptr<ChildState>(std::move(s));
  }();
  return *self;
}

// The state behind a process handle, the pseudo handle included.
std::shared_ptr<ChildState> StateOf(HANDLE handle) {
  if (handle == reinterpret_cast<HANDLE>(kCurrentProcessPseudoHandle)) return SelfState();
  std::shared_ptr<ProcessObject> process = LookupHandleAs<ProcessObject>(handle);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return process->State();
}

}  // namespace

bool FindProgram(const char* name, std::string& linuxPath) {
  return FindOnSearchPath(name, FileKind::kProgram, linuxPath);
}

}  // namespace mfp

extern "C" UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow) {
  mfp::StartRequest r;
  r.commandLine = lpCmdLine;
  r.hasShow = true;
  r.show = static_cast<WORD>(uCmdShow);
  std::shared_ptr<mfp::ChildState> started;
  DWORD error = mfp::Start(r, started);
  if (error == 0) return 33;
  SetLastError(error);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return 2;
    case ERROR_PATH_NOT_FOUND:
      return 3;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_ACCESS_DENIED:
      return 11;
    default:
      return 0;
  }
}

extern "C" BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                               LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                               LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpProcessInformation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  mfp::StartRequest r;
  r.application = lpApplicationName;
  r.commandLine = lpCommandLine;
  r.environment = static_cast<const char*>(lpEnvironment);
  r.currentDirectory = lpCurrentDirectory;
  if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW)) {
    r.hasShow = true;
    r.show = lpStartupInfo->wShowWindow;
  }
  std::shared_ptr<mfp::ChildState> started;
  DWORD error = mfp::Start(r, started);
  if (error != 0) {
    SetLastError(error);
    return FALSE;
  }
  lpProcessInformation->hProcess = mfp::NewHandle(std::make_shared<mfp::ProcessObject>(started, false));
  lpProcessInformation->hThread = mfp::NewHandle(std::make_shared<mfp::ProcessObject>(started, true));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(started->pid);
  lpProcessInformation->dwThreadId = static_cast<DWORD>(started->pid);  // the main thread's id is the pid
  return TRUE;
}

extern "C" BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  std::shared_ptr<mfp::ChildState> state = mfp::StateOf(hProcess);
  if (!state) return FALSE;
  if (!lpExitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  *lpExitCode = state->ended ? state->exitCode : STILL_ACTIVE;
  return TRUE;
}

extern "C" BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  std::shared_ptr<mfp::ChildState> state = mfp::StateOf(hProcess);
  if (!state) return FALSE;
  if (state->self) ExitProcess(uExitCode);
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  if (state->ended) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  state->terminated = true;
  state->terminateCode = uExitCode;
  kill(state->pid, SIGKILL);
  return TRUE;
}

extern "C" HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
  pid_t pid = static_cast<pid_t>(dwProcessId);
  std::shared_ptr<mfp::ChildState> state;
  if (pid == getpid()) {
    state = mfp::SelfState();
  } else {
    mfp::ChildTable& t = mfp::Children();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.children.find(pid);
    if (it != t.children.end()) state = it->second.lock();
  }
  if (!state) {
    SetLastError(pid > 0 && (kill(pid, 0) == 0 || errno == EPERM) ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return mfp::NewHandle(std::make_shared<mfp::ProcessObject>(state, false));
}

extern "C" HANDLE GetCurrentProcess(void) { return reinterpret_cast<HANDLE>(mfp::kCurrentProcessPseudoHandle); }

extern "C" DWORD GetProcessId(HANDLE hProcess) {
  std::shared_ptr<mfp::ChildState> state = mfp::StateOf(hProcess);
  return state ? static_cast<DWORD>(state->pid) : 0;
}
