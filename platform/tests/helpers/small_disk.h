// A folder on a file system that is nearly full, for the tests of what
// the spooler and the driver do when the disk fills up: a child process
// mounts a small tmpfs of its own over the folder (in a mount namespace of
// its own, so nobody else sees it), fills it up to what the test leaves
// free, and runs the test's body there. The body's text answer comes back
// to the test; the file system goes with the child.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace mfp::test {

struct SmallDiskRun {
  bool ran = false;  // false: no file system could be mounted (`why`)
  std::string why;
  std::string answer;  // what the body answered
};

// Free bytes of the file system holding `folder`.
inline uint64_t FreeBytes(const std::string& folder) {
  struct statvfs st;
  return statvfs(folder.c_str(), &st) == 0 ? uint64_t(st.f_bavail) * st.f_frsize : 0;
}

// Fills the file system of `folder` until at most `leave` bytes are free
// (in whole blocks), with a file that the body never sees.
inline void FillUpTo(const std::string& folder, uint64_t leave) {
  const std::string filler = folder + "/.filler";
  std::ofstream out(filler, std::ios::binary | std::ios::app);
  const std::string block(4096, '\0');
  while (FreeBytes(folder) > leave && out.write(block.data(), block.size()) && out.flush()) {
  }
}

// Runs `body` in a child whose `linuxFolder` (made when missing) is a
// tmpfs of `size` bytes; with `leave` set, the file system is first filled
// until that much is free. Needs root (a mount namespace).
inline SmallDiskRun RunOnSmallDisk(const std::string& linuxFolder, uint64_t size, const std::function<std::string()>& body,
                                   uint64_t leave = UINT64_MAX) {
  SmallDiskRun run;
  if (geteuid() != 0) {
    run.why = "needs root for a private mount";
    return run;
  }
  std::filesystem::create_directories(linuxFolder);
  int answer[2];
  if (pipe(answer) != 0) {
    run.why = "pipe";
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    std::string text;
    const std::string options = "size=" + std::to_string(size) + ",mode=0700";
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("mfp-small", linuxFolder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      text = std::string("!mount: ") + std::strerror(errno);
    } else {
      if (leave != UINT64_MAX) FillUpTo(linuxFolder, leave);
      text = body();
    }
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = write(answer[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += size_t(n);
    }
    _exit(0);
  }
  close(answer[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (child < 0 || !WIFEXITED(status) || text.rfind("!mount: ", 0) == 0) {
    run.why = child < 0 ? "fork" : !WIFEXITED(status) ? "the child did not end normally" : text.substr(1);
    return run;
  }
  run.ran = true;
  run.answer = text;
  return run;
}

}  // namespace mfp::test
