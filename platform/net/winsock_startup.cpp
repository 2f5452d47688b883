// WSAStartup and WSACleanup, the last error, and SOCKET values as handles.
#include <atomic>
#include <cstring>

#include "socket_object.h"
#include "win/errors.h"

namespace mfp::net {
namespace {

std::atomic<int> g_startups{0};

constexpr WORD kOfferedVersion = MAKEWORD(1, 1);

}  // namespace

bool WinsockStarted() {
  if (g_startups.load() > 0) return true;
  SetLastError(WSANOTINITIALISED);
  return false;
}

std::shared_ptr<SocketObject> SocketOf(SOCKET s) {
  if (!WinsockStarted()) return nullptr;
  auto object = LookupHandleAs<SocketObject>(reinterpret_cast<HANDLE>(s));
  if (!object) SetLastError(WSAENOTSOCK);
  return object;
}

SOCKET NewSocket(int fd) {
  HANDLE handle = NewHandle(std::make_shared<SocketObject>(fd));
  if (!handle) {
    SetLastError(WSAENOBUFS);
    return INVALID_SOCKET;
  }
  return reinterpret_cast<SOCKET>(handle);
}

}  // namespace mfp::net

extern "C" {

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  BYTE major = LOBYTE(wVersionRequested), minor = HIBYTE(wVersionRequested);
  if (!lpWSAData) return WSAEFAULT;
  if (major == 0) return WSAVERNOTSUPPORTED;
  std::memset(lpWSAData, 0, sizeof *lpWSAData);
  bool above = major > 1 || (major == 1 && minor > 1);
  lpWSAData->wVersion = above ? mfp::net::kOfferedVersion : wVersionRequested;
  lpWSAData->wHighVersion = mfp::net::kOfferedVersion;
  std::strcpy(lpWSAData->szDescription, "mfphost Winsock 1.1 (TCP/IPv4)");
  std::strcpy(lpWSAData->szSystemStatus, "Running");
  lpWSAData->iMaxSockets = 32767;
  lpWSAData->iMaxUdpDg = 0;
  mfp::net::g_startups.fetch_add(1);
  return 0;
}

int WSACleanup(void) {
  int count = mfp::net::g_startups.load();
  while (count > 0 && !mfp::net::g_startups.compare_exchange_weak(count, count - 1)) {
  }
  if (count > 0) return 0;
  SetLastError(WSANOTINITIALISED);
  return SOCKET_ERROR;
}

int WSAGetLastError(void) { return static_cast<int>(GetLastError()); }

void WSASetLastError(int iError) { SetLastError(static_cast<DWORD>(iError)); }

}  // extern "C"
