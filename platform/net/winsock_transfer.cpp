// send, recv and select, and sending from a file.
#include <climits>
#include <cstdint>
#include <vector>

#include "socket_object.h"
#include "win/errors.h"

namespace mfp::winsock {
namespace {

// One socket named in the sets of a select, and what it turned out to be.
struct Watched {
  SOCKET socket;
  std::shared_ptr<mfp::net::SocketObject> object;
  bool read = false, write = false, except = false;
  bool readReady = false, writeReady = false, exceptReady = false;
};

Watched* FindWatched(std::vector<Watched>& list, SOCKET s) {
  for (Watched& w : list)
    if (w.socket == s) return &w;
  return nullptr;
}

// Adds the sockets of one set; false (WSAEINVAL or WSAENOTSOCK) for a bad set.
bool Gather(std::vector<Watched>& list, fd_set* set, bool Watched::*want) {
  if (!set) return true;
  if (set->fd_count > FD_SETSIZE_WINSOCK) {
    SetLastError(WSAEINVAL);
    return false;
  }
  for (u_int i = 0; i < set->fd_count; ++i) {
    Watched* w = FindWatched(list, set->fd_array[i]);
    if (!w) {
      auto object = mfp::net::SocketOf(set->fd_array[i]);
      if (!object) return false;
      list.push_back(Watched{set->fd_array[i], std::move(object)});
      w = &list.back();
    }
    w->*want = true;
  }
  return true;
}

// Keeps only the ready sockets of a set; answers how many stayed.
int Keep(std::vector<Watched>& list, fd_set* set, bool Watched::*ready) {
  if (!set) return 0;
  u_int kept = 0;
  for (u_int i = 0; i < set->fd_count; ++i) {
    Watched* w = FindWatched(list, set->fd_array[i]);
    if (w && w->*ready) set->fd_array[kept++] = set->fd_array[i];
  }
  set->fd_count = kept;
  return static_cast<int>(kept);
}

// What poll said about one socket, in Winsock's terms.
void Judge(Watched& w, const mfp::net::PollEntry& e) {
  auto& object = *w.object;
  if (object.connecting.load()) {
    if (!e.writable && !e.failed && !e.hungUp) return;
    int error = 0, unused = 0;
    if (!mfp::net::GetOption(object.fd(), mfp::net::SocketOption::kError, &error, &unused)) error = WSAGetLastError();
    object.connecting.store(false);
    if (error == 0 && e.writable) {
      w.writeReady = w.write;
      return;
    }
    object.connectError.store(error ? error : WSAECONNREFUSED);
    w.exceptReady = w.except;
    return;
  }
  w.readReady = w.read && (e.readable || e.hungUp || e.failed);
  w.writeReady = w.write && (e.writable || e.failed || e.hungUp);  // send reports the failure
  w.exceptReady = w.except && e.urgent;
}

// The checks send and recv share: a buffer for the length, known flags.
bool UsableTransfer(const char* buf, int len, int flags, int known) {
  if (len < 0 || (len > 0 && !buf)) {
    SetLastError(len < 0 ? WSAEINVAL : WSAEFAULT);
    return false;
  }
  if (flags & ~known) {
    SetLastError(WSAEOPNOTSUPP);
    return false;
  }
  return true;
}

}  // namespace

int send(SOCKET s, const char* buf, int len, int flags) {
  auto object = mfp::net::SocketOf(s);
  if (!object || !UsableTransfer(buf, len, flags, MSG_OOB | MSG_DONTROUTE)) return SOCKET_ERROR;
  long n = mfp::net::Send(object->fd(), buf, static_cast<size_t>(len), flags & MSG_OOB, flags & MSG_DONTROUTE);
  return n < 0 ? SOCKET_ERROR : static_cast<int>(n);
}

int recv(SOCKET s, char* buf, int len, int flags) {
  auto object = mfp::net::SocketOf(s);
  if (!object || !UsableTransfer(buf, len, flags, MSG_OOB | MSG_PEEK)) return SOCKET_ERROR;
  long n = mfp::net::Receive(object->fd(), buf, static_cast<size_t>(len), flags & MSG_OOB, flags & MSG_PEEK);
  return n < 0 ? SOCKET_ERROR : static_cast<int>(n);
}

int SendFileData(SOCKET s, HANDLE file, ULONGLONG offset, int count) {
  auto object = mfp::net::SocketOf(s);
  if (!object) return SOCKET_ERROR;
  std::shared_ptr<KernelObject> source = LookupHandle(file);  // held, so its descriptor stays open
  int fileFd = source ? source->NativeFd() : -1;
  if (fileFd < 0 || count < 0 || offset > static_cast<ULONGLONG>(INT64_MAX)) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  long n = mfp::net::SendFromFile(object->fd(), fileFd, offset, static_cast<size_t>(count));
  return n < 0 ? SOCKET_ERROR : static_cast<int>(n);
}

int UnacknowledgedBytes(SOCKET s, u_long* count) {
  auto object = mfp::net::SocketOf(s);
  if (!object) return SOCKET_ERROR;
  if (!count) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  uint32_t n = 0;
  if (!mfp::net::BytesUnacknowledged(object->fd(), &n)) return SOCKET_ERROR;
  *count = n;
  return 0;
}

int select(int, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout) {
  if (!mfp::net::WinsockStarted()) return SOCKET_ERROR;
  std::vector<Watched> list;
  list.reserve(3 * FD_SETSIZE_WINSOCK);  // pointers into it stay valid while gathering
  if (!Gather(list, readfds, &Watched::read) || !Gather(list, writefds, &Watched::write) ||
      !Gather(list, exceptfds, &Watched::except))
    return SOCKET_ERROR;
  if (list.empty() || (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0))) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  int waitMs = -1;
  if (timeout) {
    long long ms = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    waitMs = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
  }

  std::vector<mfp::net::PollEntry> entries;
  for (Watched& w : list) {
    bool connecting = w.object->connecting.load();
    mfp::net::PollEntry e;
    e.fd = w.object->fd();
    e.wantRead = w.read && !connecting;
    e.wantWrite = w.write || connecting;
    e.wantExcept = w.except && !connecting;
    entries.push_back(e);
  }
  if (mfp::net::Poll(entries, waitMs) < 0) return SOCKET_ERROR;
  for (size_t i = 0; i < list.size(); ++i) Judge(list[i], entries[i]);

  return Keep(list, readfds, &Watched::readReady) + Keep(list, writefds, &Watched::writeReady) +
         Keep(list, exceptfds, &Watched::exceptReady);
}

}  // namespace mfp::winsock
