// The Linux side of the Winsock layer: thin calls on descriptors that set
// the Winsock error code on failure. This header stays free of the C
// library's socket headers, whose macros (SOL_SOCKET, FIONBIO ...) carry
// Linux values under the Winsock names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace mfp::net {

// The options setsockopt and getsockopt translate to.
enum class SocketOption {
  kReuseAddr,
  kKeepAlive,
  kDontRoute,
  kBroadcast,
  kOobInline,
  kLinger,  // value: on/off, value2: seconds
  kSendBuffer,
  kReceiveBuffer,
  kSendTimeout,     // milliseconds
  kReceiveTimeout,  // milliseconds
  kError,           // read only: the pending error as a Winsock code
  kType,            // read only: 1 stream
  kAcceptConn,      // read only
  kNoDelay,
};

// Every function answers false or -1 with the Winsock error set
// (WSASetLastError). Addresses and ports are in network byte order.
int OpenStreamSocket();
void CloseDescriptor(int fd);
bool BindIPv4(int fd, uint32_t address, uint16_t port);
bool Listen(int fd, int backlog);
int Accept(int fd, uint32_t* address, uint16_t* port);
// A non-blocking descriptor answers false with WSAEWOULDBLOCK while the
// connection is under way (*inProgress true).
bool ConnectIPv4(int fd, uint32_t address, uint16_t port, bool* inProgress);
bool Shutdown(int fd, int how);
bool SocketName(int fd, bool peer, uint32_t* address, uint16_t* port);
long Send(int fd, const void* data, size_t size, bool outOfBand, bool dontRoute);
long Receive(int fd, void* data, size_t size, bool outOfBand, bool peek);
bool SetOption(int fd, SocketOption option, int value, int value2);
bool GetOption(int fd, SocketOption option, int* value, int* value2);
bool SetNonBlocking(int fd, bool on);
bool BytesReadable(int fd, uint32_t* count);
// Bytes sent that the peer has not acknowledged yet (SIOCOUTQ).
bool BytesUnacknowledged(int fd, uint32_t* count);
// Sends up to `count` bytes of the file `fileFd` from `offset` straight to
// the connection (sendfile), without SIGPIPE; on a blocking socket all of
// them unless the file ends first. Answers the bytes sent or -1.
long SendFromFile(int fd, int fileFd, uint64_t offset, size_t count);

// One socket of a select: what is asked, and what poll answered.
struct PollEntry {
  int fd = -1;
  bool wantRead = false, wantWrite = false, wantExcept = false;
  bool readable = false, writable = false, failed = false, hungUp = false, urgent = false;
};
// Waits for the entries; timeoutMs < 0 waits for ever. Answers the number
// of entries with an event, 0 on time-out, -1 on failure.
int Poll(std::vector<PollEntry>& entries, int timeoutMs);

// IPv4 addresses of a name by the system resolver: 0, or a Winsock code
// (WSAHOST_NOT_FOUND, WSATRY_AGAIN, WSANO_RECOVERY, WSANO_DATA).
int Resolve(const char* name, std::vector<uint32_t>& addresses, std::string& canonicalName);
bool HostName(std::string& name);

// The Winsock code for a Linux errno value.
int WsaErrorFromErrno(int error);

}  // namespace mfp::net
