// Starts a program that sees one folder of its own in place of a system
// folder, without changing what anyone else sees: LPRng's lpd reads its
// configuration from the fixed folder /etc/lprng, so a private server for
// tests and demonstrations is started as
//
//   bind_exec <folder> /etc/lprng lpd -F -p 127.0.0.1%<port>
//
// The program gets a mount namespace of its own in which <folder> is bound
// over the target. As root that is all; any other user also gets a user
// namespace in which it keeps its own user and group ids, so the program
// runs unprivileged as that user.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "bind_exec: %s: %s\n", what.c_str(), std::strerror(errno));
  return 127;
}

bool WriteFile(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}

// A user namespace that maps the caller's ids onto themselves; the caller
// holds every capability inside it until it runs the program.
bool EnterOwnUserNamespace() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER) != 0) return false;
  return WriteFile("/proc/self/setgroups", "deny") &&
         WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bind_exec <folder> <target folder> <program> [arguments...]\n");
    return 2;
  }
  if (geteuid() != 0 && !EnterOwnUserNamespace()) return Fail("user namespace");
  if (unshare(CLONE_NEWNS) != 0) return Fail("mount namespace");
  // Nothing mounted here may reach the namespace the caller came from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Fail("private mounts");
  if (mount(argv[1], argv[2], nullptr, MS_BIND, nullptr) != 0)
    return Fail(std::string("bind ") + argv[1] + " on " + argv[2]);
  execvp(argv[3], argv + 3);
  return Fail(std::string("run ") + argv[3]);
}
