// Peer processes and namespaces for the network tests.
#include "net_peers.h"

#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// Runs peer processes for network tests, watches for their listening ports and moves the test into
// namespaces of its own. PeerProcess follows one child through pid_, which is positive while the
// child has not been reaped: Start sets it, and Wait and Kill reset it to -1. The namespace
// functions change the caller itself, so they must run before the peers that are to share the new
// view are started.
extern char** environ;

namespace mfp::test {

bool PeerProcess::Start(const std::vector<std::string>& argv, const std::string& stdoutFile,
                        const std::string& stderrFile) {
  // The object follows one process, so an earlier peer is ended before its pid is overwritten.
  Kill();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // With an empty file name the peer keeps the test's own stream.
  if (!stdoutFile.empty())
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!stderrFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A group of its own, so that Kill also reaches what the peer forks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid its group id, which is what lets Kill signal -pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid;
  int r = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return false;
  pid_ = pid;
  return true;
}

// True means no peer is left, also when none was running; status is then left alone.
bool PeerProcess::Wait(int timeoutMs, int* status) {
  if (pid_ <= 0) return true;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int s = 0;
    pid_t r = waitpid(pid_, &s, WNOHANG);
    // ECHILD means there is no such child to wait for any more, which counts as ended, with status
    // 0.
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
      pid_ = -1;
      if (status) *status = s;
      return true;
    }
    // Tested after waitpid, so a timeout of 0 still looks once.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void PeerProcess::Kill() {
  if (pid_ <= 0) return;
  // Kept because Wait sets pid_ to -1, and the later signals to -pid_ would then go to process 1.
  pid_t group = pid_;
  kill(-group, SIGTERM);
  if (!Wait(2000)) {
    kill(-group, SIGKILL);
    Wait(5000);
  }
  kill(-group, SIGKILL);  // whatever the peer left behind
  pid_ = -1;
}

uint16_t FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  uint16_t port = 0;
  // The port in the address is 0, so the kernel picks a free one and getsockname tells which. An
  // answer of 0 means failure.
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

bool IsListening(uint16_t port) {
  // This table lists IPv4 sockets only; a listener on IPv6 alone is not found.
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);  // the heading
  char wanted[8];
  // The table shows ports as four upper-case hex digits after the address: 8080 is looked for as
  // ":1F90". State 0A is a listening socket.
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) return true;
  }
  return false;
}

bool WaitForListener(uint16_t port, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!IsListening(port)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool EnterPrivateNetwork(std::string* why) {
  if (geteuid() != 0) {
    *why = "needs root for a private network namespace";
    return false;
  }
  if (unshare(CLONE_NEWNET) != 0) {
    *why = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
    return false;
  }
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  // The flags are read first so that adding IFF_UP keeps the others.
  bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP;
  up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  if (fd >= 0) close(fd);
  if (!up) *why = std::string("loopback up: ") + std::strerror(errno);
  return up;
}

bool MountPrivately(const std::string& source, const std::string& target, std::string* why) {
  if (unshare(CLONE_NEWNS) != 0) {
    *why = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    return false;
  }
  // The whole tree is made private first; otherwise the bind mount could spread to the namespace
  // the test came from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    *why = "mount " + source + " on " + target + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// A file that cannot be opened reads as empty.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace mfp::test
