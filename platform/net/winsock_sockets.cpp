// Creating, connecting and closing Winsock sockets.
#include <cstring>

#include "socket_object.h"
#include "win/errors.h"

namespace mfp::winsock {
namespace {

using mfp::net::SocketOf;

// The IPv4 address and port of a caller's sockaddr, or false with the error.
bool ReadAddress(const sockaddr* name, int namelen, uint32_t& address, uint16_t& port) {
  if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) {
    SetLastError(WSAEFAULT);
    return false;
  }
  sockaddr_in in;
  std::memcpy(&in, name, sizeof in);
  if (in.sin_family != AF_INET) {
    SetLastError(WSAEAFNOSUPPORT);
    return false;
  }
  address = in.sin_addr.s_addr;
  port = in.sin_port;
  return true;
}

// Fills a caller's sockaddr (when given) with an IPv4 address and port.
bool WriteAddress(sockaddr* name, int* namelen, uint32_t address, uint16_t port) {
  if (!name) return true;
  if (!namelen || *namelen < static_cast<int>(sizeof(sockaddr_in))) {
    SetLastError(WSAEFAULT);
    return false;
  }
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = port;
  in.sin_addr.s_addr = address;
  std::memcpy(name, &in, sizeof in);
  *namelen = sizeof in;
  return true;
}

// getsockname and getpeername.
int NameOf(SOCKET s, sockaddr* name, int* namelen, bool peer) {
  auto object = SocketOf(s);
  if (!object) return SOCKET_ERROR;
  if (!name) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  uint32_t address;
  uint16_t port;
  if (!mfp::net::SocketName(object->fd(), peer, &address, &port)) return SOCKET_ERROR;
  return WriteAddress(name, namelen, address, port) ? 0 : SOCKET_ERROR;
}

}  // namespace

SOCKET socket(int af, int type, int protocol) {
  if (!mfp::net::WinsockStarted()) return INVALID_SOCKET;
  if (af != AF_INET) {
    SetLastError(WSAEAFNOSUPPORT);
    return INVALID_SOCKET;
  }
  if (type != SOCK_STREAM) {
    SetLastError(WSAESOCKTNOSUPPORT);
    return INVALID_SOCKET;
  }
  if (protocol != 0 && protocol != IPPROTO_TCP) {
    SetLastError(WSAEPROTONOSUPPORT);
    return INVALID_SOCKET;
  }
  int fd = mfp::net::OpenStreamSocket();
  return fd < 0 ? INVALID_SOCKET : mfp::net::NewSocket(fd);
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
  auto object = SocketOf(s);
  uint32_t address;
  uint16_t port;
  if (!object || !ReadAddress(name, namelen, address, port)) return SOCKET_ERROR;
  return mfp::net::BindIPv4(object->fd(), address, port) ? 0 : SOCKET_ERROR;
}

int listen(SOCKET s, int backlog) {
  auto object = SocketOf(s);
  if (!object) return SOCKET_ERROR;
  return mfp::net::Listen(object->fd(), backlog) ? 0 : SOCKET_ERROR;
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen) {
  auto object = SocketOf(s);
  if (!object) return INVALID_SOCKET;
  if (addr && (!addrlen || *addrlen < static_cast<int>(sizeof(sockaddr_in)))) {
    SetLastError(WSAEFAULT);
    return INVALID_SOCKET;
  }
  uint32_t address;
  uint16_t port;
  int fd = mfp::net::Accept(object->fd(), &address, &port);
  if (fd < 0) return INVALID_SOCKET;
  SOCKET client = mfp::net::NewSocket(fd);
  if (client != INVALID_SOCKET) WriteAddress(addr, addrlen, address, port);
  return client;
}

int connect(SOCKET s, const sockaddr* name, int namelen) {
  auto object = SocketOf(s);
  uint32_t address;
  uint16_t port;
  if (!object || !ReadAddress(name, namelen, address, port)) return SOCKET_ERROR;
  if (object->connecting.load()) {
    SetLastError(WSAEALREADY);
    return SOCKET_ERROR;
  }
  bool inProgress = false;
  if (mfp::net::ConnectIPv4(object->fd(), address, port, &inProgress)) return 0;
  if (inProgress) object->connecting.store(true);
  return SOCKET_ERROR;
}

int shutdown(SOCKET s, int how) {
  auto object = SocketOf(s);
  if (!object) return SOCKET_ERROR;
  if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  return mfp::net::Shutdown(object->fd(), how) ? 0 : SOCKET_ERROR;
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) { return NameOf(s, name, namelen, false); }

int getpeername(SOCKET s, sockaddr* name, int* namelen) { return NameOf(s, name, namelen, true); }

}  // namespace mfp::winsock

extern "C" int closesocket(SOCKET s) {
  auto object = mfp::net::SocketOf(s);
  if (!object) return SOCKET_ERROR;
  // Another thread still inside a call on this socket (the table and this
  // function hold the other two references) is woken as Winsock wakes it.
  if (object.use_count() > 2) mfp::net::Shutdown(object->fd(), SD_BOTH);
  object.reset();
  CloseHandle(reinterpret_cast<HANDLE>(s));
  return 0;
}
