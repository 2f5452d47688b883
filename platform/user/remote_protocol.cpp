// Socket helpers of the window protocol and the messages that carry
// pointers.
#include "remote_protocol.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win/messages.h"
#include "win/root_files.h"

namespace mfp::user {
namespace {

// Fills a socket address for `path`. A path beneath the root, or one longer
// than sun_path, is named through /proc/self/fd/<folder descriptor>/<file>,
// its folder opened by the root-file rules, and `dirFd` is set to that
// descriptor (to be closed after the call).
bool FillAddress(const std::string& path, sockaddr_un& address, int& dirFd) {
  // Callers pass sizeof(address) to connect and bind, not the length in use, so the bytes after
  // the name have to be zero.
  memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  dirFd = -1;
  std::string name = path;
  const bool beneath = IsBeneathRoot(path);
  // The test is >= because the terminating zero is copied as well: with a sun_path of 108 bytes, a
  // path of 107 still goes in directly.
  if (beneath || name.size() >= sizeof(address.sun_path)) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string dir = path.substr(0, slash);
    dirFd = beneath ? OpenBeneath(dir, O_PATH | O_DIRECTORY) : open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    // The substring keeps its slash: "/a/b.sock" with descriptor 7 becomes
    // "/proc/self/fd/7/b.sock".
    name = "/proc/self/fd/" + std::to_string(dirFd) + path.substr(slash);
    if (name.size() >= sizeof(address.sun_path)) {
      // Callers return at once on false and close nothing, so the descriptor is closed here,
      // before errno is set.
      close(dirFd);
      dirFd = -1;
      errno = ENAMETOOLONG;
      return false;
    }
  }
  memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace

// On false `kind` is left unset, so a caller must test the result before reading it.
bool PayloadKindFor(uint32_t message, PayloadKind& kind) {
  switch (message) {
    case WM_GETTEXT:
      kind = kTextBuffer;
      return true;
    case WM_SETTEXT:
      kind = kText;
      return true;
    case WM_COPYDATA:
      kind = kCopyData;
      return true;
    // Records behind lParam (or wParam) that no copy is made of.
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HELP:
    case WM_WININICHANGE:
    case WM_DEVMODECHANGE:
      return false;
    default:
      // A message not named above counts as plain numbers, and HandleSend then passes its lParam
      // on unchanged.
      kind = kNoPayload;
      return true;
  }
}

int ConnectSocket(const std::string& path) {
  sockaddr_un address;
  int dirFd;
  if (!FillAddress(path, address, dirFd)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    int rc;
    do {
      rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      int saved = errno;
      close(fd);
      fd = -1;
      errno = saved;
    }
  }
  // The folder's descriptor has to stay open until connect has resolved the /proc name through it.
  if (dirFd >= 0) {
    int saved = errno;
    close(dirFd);
    errno = saved;
  }
  return fd;
}

int ListenSocket(const std::string& path) {
  sockaddr_un address;
  int dirFd;
  if (!FillAddress(path, address, dirFd)) return -1;
  // Non-blocking, so that AcceptAll's loop ends when no further connection waits.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd >= 0) {
    // bind fails on a name that already exists, so a socket file left there is removed first.
    UnlinkBeneath(path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 64) != 0) {
      int saved = errno;
      close(fd);
      fd = -1;
      errno = saved;
    } else {
      ChmodBeneath(path, 0600);
    }
  }
  if (dirFd >= 0) {
    int saved = errno;
    close(dirFd);
    errno = saved;
  }
  return fd;
}

// send may take part of the data, so the loop goes on from where it stopped. A size of 0 returns
// true without a call, which is what Reply's empty payloads get.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace mfp::user
