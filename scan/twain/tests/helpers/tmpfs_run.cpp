// Runs a program with a small file system of its own in place of a
// folder, to see what it does when the disk is full:
//
//   tmpfs_run <size> <folder> <program> [arguments...]
//
// The program gets a mount namespace of its own in which a tmpfs of <size>
// (as mount takes it: "64k", "2m") is mounted over <folder>; nobody else
// sees it. When the program has ended, every file left in the folder is
// listed on standard output ("left: <name> <bytes>"), and the program's
// exit status is answered. As root that is all; any other user also gets a
// user namespace in which it keeps its own user and group ids.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "tmpfs_run: %s: %s\n", what.c_str(), std::strerror(errno));
  return 127;
}

bool WriteFile(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}

bool EnterOwnUserNamespace() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER) != 0) return false;
  return WriteFile("/proc/self/setgroups", "deny") &&
         WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

void ListLeft(const std::string& folder, const std::string& prefix) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      ListLeft(path, prefix + name + "/");
    else
      std::printf("left: %s%s %lld\n", prefix.c_str(), name.c_str(), static_cast<long long>(st.st_size));
  }
  closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tmpfs_run <size> <folder> <program> [arguments...]\n");
    return 2;
  }
  if (geteuid() != 0 && !EnterOwnUserNamespace()) return Fail("user namespace");
  if (unshare(CLONE_NEWNS) != 0) return Fail("mount namespace");
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Fail("private mounts");
  const std::string options = std::string("size=") + argv[1] + ",mode=0700";
  if (mount("tmpfs", argv[2], "tmpfs", 0, options.c_str()) != 0)
    return Fail(std::string("tmpfs on ") + argv[2]);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return Fail("fork");
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(Fail(std::string("run ") + argv[3]));
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return Fail("wait");
  ListLeft(argv[2], "");
  std::fflush(stdout);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
