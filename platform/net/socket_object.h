// A Winsock socket as an object of the kernel object table: SOCKET values
// are its handles, so a stale or foreign value is refused, never used.
#pragma once

#include <atomic>
#include <memory>

#include "native_socket.h"
#include "win/kobject.h"
#include "win/winsock.h"

namespace mfp::net {

class SocketObject : public KernelObject {
 public:
  explicit SocketObject(int fd) : fd_(fd) {}
  ~SocketObject() override { CloseDescriptor(fd_); }
  const char* Kind() const override { return "socket"; }
  int fd() const { return fd_; }

  // True from a non-blocking connect until select has seen its outcome.
  std::atomic<bool> connecting{false};
  // The Winsock code of a failed non-blocking connect, taken by select
  // from the descriptor and kept for getsockopt(SO_ERROR).
  std::atomic<int> connectError{0};

 private:
  int fd_;
};

// True once WSAStartup ran (and not all its WSACleanups); else false with
// WSANOTINITIALISED.
bool WinsockStarted();

// The socket behind a SOCKET; null with WSANOTINITIALISED or WSAENOTSOCK.
std::shared_ptr<SocketObject> SocketOf(SOCKET s);

// A new SOCKET for a descriptor (closed again when no handle can be made).
SOCKET NewSocket(int fd);

}  // namespace mfp::net
