// Winsock 1.1 over Linux sockets: TCP on IPv4 (what the port monitors
// need; datagram sockets are refused with WSAESOCKTNOSUPPORT).
//
// Names. Winsock shares many names with the C library (socket, connect,
// send, select, fd_set, sockaddr_in, inet_addr, htons ...), and the C
// library's select and fd_set are visible in every file. Defining a second
// extern "C" `connect` in the platform would take over every caller of the
// process, so those names live in namespace mfp::winsock instead. System
// code that speaks Winsock brings them into its own namespace with
//
//     namespace mymodule {
//     MFP_WINSOCK_NAMES
//     ...  select(0, NULL, &writable, NULL, &timeout) ...
//     }
//
// and is then written as against Winsock. Names only Winsock has
// (WSAStartup, closesocket, ioctlsocket, SOCKET, WSADATA, SOCKADDR_IN,
// HOSTENT, the WSAE* codes) are global. FD_SET, FD_ZERO, FD_CLR and
// FD_ISSET work on the Winsock set (a count and an array of sockets, so a
// socket's number has no upper limit). A file that includes this header must
// not use the C library's fd_set macros.
//
// Behaviour as Winsock 1.1 gives it:
// - WSAStartup must come before any other call (else WSANOTINITIALISED);
//   every WSAStartup needs its WSACleanup. Versions 1.0 and 1.1 are offered;
//   a request for more answers 1.1, which the caller checks.
// - A SOCKET is a handle of the platform's kernel object table, so an
//   unknown or closed socket is refused with WSAENOTSOCK rather than
//   touching some other descriptor. closesocket wakes calls blocked on the
//   socket in other threads.
// - Errors are WSAE* codes through WSAGetLastError (the thread's last error,
//   which GetLastError also answers).
// - send never raises SIGPIPE: a closed connection answers WSAECONNRESET.
// - A non-blocking connect (FIONBIO) answers WSAEWOULDBLOCK; select reports
//   its success in the write set and its failure in the except set, and
//   getsockopt(SO_ERROR) then gives the reason.
// - gethostbyname resolves through the system resolver (IPv4 addresses
//   only) into a per-thread HOSTENT, valid until the thread's next call;
//   inet_ntoa likewise uses a per-thread buffer.
#pragma once

#include <sys/select.h>  // the C library's select and fd_set come first, so
#include <sys/time.h>    // the Winsock forms below take over the FD_ macros

#include "win/types.h"
#include "win/wsaerrors.h"

typedef UINT_PTR SOCKET;

#define INVALID_SOCKET (~(SOCKET)0)
#define SOCKET_ERROR (-1)

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

// shutdown() directions.
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

typedef struct WSAData {
  WORD wVersion;      // the version the caller is to use
  WORD wHighVersion;  // the highest version offered (1.1)
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
} WSADATA, *LPWSADATA;

namespace mfp::winsock {

typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef ULONG u_long;  // 32 bits, as on Windows

inline constexpr u_int FD_SETSIZE_WINSOCK = 64;

// The Winsock socket set: FD_SET appends, FD_ISSET searches.
struct fd_set {
  u_int fd_count;
  SOCKET fd_array[FD_SETSIZE_WINSOCK];
};

using timeval = ::timeval;

struct in_addr {
  u_long s_addr;  // network byte order
};

struct sockaddr {
  u_short sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  short sin_family;
  u_short sin_port;  // network byte order
  in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr) == 16 && sizeof(sockaddr_in) == 16);

struct hostent {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;  // ends with a null entry
};

struct linger {
  u_short l_onoff;
  u_short l_linger;
};

inline constexpr int AF_UNSPEC = 0;
inline constexpr int AF_INET = 2;
inline constexpr int PF_INET = AF_INET;
inline constexpr int SOCK_STREAM = 1;
inline constexpr int SOCK_DGRAM = 2;
inline constexpr int IPPROTO_IP = 0;
inline constexpr int IPPROTO_TCP = 6;
inline constexpr u_long INADDR_ANY = 0x00000000;
inline constexpr u_long INADDR_LOOPBACK = 0x7F000001;
inline constexpr u_long INADDR_BROADCAST = 0xFFFFFFFF;
inline constexpr u_long INADDR_NONE = 0xFFFFFFFF;
inline constexpr int SOMAXCONN = 5;

inline constexpr int SOL_SOCKET = 0xFFFF;
inline constexpr int SO_DEBUG = 0x0001;
inline constexpr int SO_ACCEPTCONN = 0x0002;
inline constexpr int SO_REUSEADDR = 0x0004;
inline constexpr int SO_KEEPALIVE = 0x0008;
inline constexpr int SO_DONTROUTE = 0x0010;
inline constexpr int SO_BROADCAST = 0x0020;
inline constexpr int SO_LINGER = 0x0080;
inline constexpr int SO_OOBINLINE = 0x0100;
inline constexpr int SO_DONTLINGER = ~SO_LINGER;
inline constexpr int SO_SNDBUF = 0x1001;
inline constexpr int SO_RCVBUF = 0x1002;
inline constexpr int SO_SNDTIMEO = 0x1005;  // DWORD milliseconds
inline constexpr int SO_RCVTIMEO = 0x1006;
inline constexpr int SO_ERROR = 0x1007;
inline constexpr int SO_TYPE = 0x1008;
inline constexpr int TCP_NODELAY = 0x0001;

inline constexpr int MSG_OOB = 0x1;
inline constexpr int MSG_PEEK = 0x2;
inline constexpr int MSG_DONTROUTE = 0x4;

inline constexpr LONG FIONBIO = static_cast<LONG>(0x8004667EU);   // u_long: nonzero = non-blocking
inline constexpr LONG FIONREAD = static_cast<LONG>(0x4004667FU);  // u_long out: bytes waiting

SOCKET socket(int af, int type, int protocol);
int bind(SOCKET s, const sockaddr* name, int namelen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen);
int connect(SOCKET s, const sockaddr* name, int namelen);
int shutdown(SOCKET s, int how);
int getsockname(SOCKET s, sockaddr* name, int* namelen);
int getpeername(SOCKET s, sockaddr* name, int* namelen);

// Answers the bytes sent (a blocking socket sends them all unless the
// connection fails) or SOCKET_ERROR.
int send(SOCKET s, const char* buf, int len, int flags);
// Answers the bytes received, 0 when the peer closed, or SOCKET_ERROR.
int recv(SOCKET s, char* buf, int len, int flags);

// nfds is ignored. The sets keep only the sockets that are ready; the
// answer is their total, 0 on time-out. A null timeout waits for ever.
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout);

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);

// A dotted address "a.b.c.d" (also the short forms a, a.b and a.b.c, each
// part decimal, octal with a leading 0 or hexadecimal with 0x) in network
// byte order; INADDR_NONE for anything else.
u_long inet_addr(const char* cp);
char* inet_ntoa(in_addr in);
hostent* gethostbyname(const char* name);
int gethostname(char* name, int namelen);

inline u_short htons(u_short v) { return static_cast<u_short>(__builtin_bswap16(v)); }
inline u_short ntohs(u_short v) { return htons(v); }
inline u_long htonl(u_long v) { return __builtin_bswap32(v); }
inline u_long ntohl(u_long v) { return htonl(v); }

// The set operations behind the FD_ macros.
inline void FdZero(fd_set* set) { set->fd_count = 0; }
inline bool FdIsSet(SOCKET s, const fd_set* set) {
  for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE_WINSOCK; ++i)
    if (set->fd_array[i] == s) return true;
  return false;
}
inline void FdSet(SOCKET s, fd_set* set) {
  if (!FdIsSet(s, set) && set->fd_count < FD_SETSIZE_WINSOCK) set->fd_array[set->fd_count++] = s;
}
inline void FdClr(SOCKET s, fd_set* set) {
  for (u_int i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] != s) continue;
    set->fd_array[i] = set->fd_array[--set->fd_count];
    return;
  }
}

// Beyond Winsock 1.1, for senders of large files and of jobs that must
// know their data arrived:
// Sends up to `count` bytes of an open file (a handle with read access)
// from `offset`, straight from the file to the connection without passing
// through the caller. A non-blocking socket takes what fits now. Answers
// the bytes sent (0: the file ends at `offset`) or SOCKET_ERROR
// (WSAEWOULDBLOCK: no room yet; WSAEINVAL: not a readable file handle).
int SendFileData(SOCKET s, HANDLE file, ULONGLONG offset, int count);
// The bytes sent on a connection that its peer has not acknowledged yet: 0
// once everything sent has reached the peer's system.
int UnacknowledgedBytes(SOCKET s, u_long* count);

}  // namespace mfp::winsock

#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO
#define FD_SETSIZE 64
#define FD_SET(fd, set) mfp::winsock::FdSet((SOCKET)(fd), (set))
#define FD_CLR(fd, set) mfp::winsock::FdClr((SOCKET)(fd), (set))
#define FD_ISSET(fd, set) mfp::winsock::FdIsSet((SOCKET)(fd), (set))
#define FD_ZERO(set) mfp::winsock::FdZero(set)

#ifndef h_addr
#define h_addr h_addr_list[0]
#endif

typedef mfp::winsock::sockaddr SOCKADDR, *PSOCKADDR, *LPSOCKADDR;
typedef mfp::winsock::sockaddr_in SOCKADDR_IN, *PSOCKADDR_IN, *LPSOCKADDR_IN;
typedef mfp::winsock::in_addr IN_ADDR, *PIN_ADDR, *LPIN_ADDR;
typedef mfp::winsock::hostent HOSTENT, *PHOSTENT, *LPHOSTENT;
typedef mfp::winsock::linger LINGER, *PLINGER, *LPLINGER;
typedef mfp::winsock::fd_set FD_SET_WINSOCK, *PFD_SET, *LPFD_SET;
typedef mfp::winsock::timeval TIMEVAL, *PTIMEVAL, *LPTIMEVAL;

extern "C" {
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
int WSACleanup(void);
int WSAGetLastError(void);
void WSASetLastError(int iError);
int closesocket(SOCKET s);
int ioctlsocket(SOCKET s, LONG cmd, mfp::winsock::u_long* argp);
}

// The Winsock names for a namespace of system code (see the top).
#define MFP_WINSOCK_NAMES                                                                              \
  using mfp::winsock::u_char;                                                                          \
  using mfp::winsock::u_short;                                                                         \
  using mfp::winsock::u_int;                                                                           \
  using mfp::winsock::u_long;                                                                          \
  using mfp::winsock::fd_set;                                                                          \
  using mfp::winsock::timeval;                                                                         \
  using mfp::winsock::in_addr;                                                                         \
  using mfp::winsock::sockaddr;                                                                        \
  using mfp::winsock::sockaddr_in;                                                                     \
  using mfp::winsock::hostent;                                                                         \
  using mfp::winsock::linger;                                                                          \
  using mfp::winsock::AF_UNSPEC;                                                                       \
  using mfp::winsock::AF_INET;                                                                         \
  using mfp::winsock::PF_INET;                                                                         \
  using mfp::winsock::SOCK_STREAM;                                                                     \
  using mfp::winsock::SOCK_DGRAM;                                                                      \
  using mfp::winsock::IPPROTO_IP;                                                                      \
  using mfp::winsock::IPPROTO_TCP;                                                                     \
  using mfp::winsock::INADDR_ANY;                                                                      \
  using mfp::winsock::INADDR_LOOPBACK;                                                                 \
  using mfp::winsock::INADDR_BROADCAST;                                                                \
  using mfp::winsock::INADDR_NONE;                                                                     \
  using mfp::winsock::SOMAXCONN;                                                                       \
  using mfp::winsock::SOL_SOCKET;                                                                      \
  using mfp::winsock::SO_DEBUG;                                                                        \
  using mfp::winsock::SO_ACCEPTCONN;                                                                   \
  using mfp::winsock::SO_REUSEADDR;                                                                    \
  using mfp::winsock::SO_KEEPALIVE;                                                                    \
  using mfp::winsock::SO_DONTROUTE;                                                                    \
  using mfp::winsock::SO_BROADCAST;                                                                    \
  using mfp::winsock::SO_LINGER;                                                                       \
  using mfp::winsock::SO_OOBINLINE;                                                                    \
  using mfp::winsock::SO_DONTLINGER;                                                                   \
  using mfp::winsock::SO_SNDBUF;                                                                       \
  using mfp::winsock::SO_RCVBUF;                                                                       \
  using mfp::winsock::SO_SNDTIMEO;                                                                     \
  using mfp::winsock::SO_RCVTIMEO;                                                                     \
  using mfp::winsock::SO_ERROR;                                                                        \
  using mfp::winsock::SO_TYPE;                                                                         \
  using mfp::winsock::TCP_NODELAY;                                                                     \
  using mfp::winsock::MSG_OOB;                                                                         \
  using mfp::winsock::MSG_PEEK;                                                                        \
  using mfp::winsock::MSG_DONTROUTE;                                                                   \
  using mfp::winsock::FIONBIO;                                                                         \
  using mfp::winsock::FIONREAD;                                                                        \
  using mfp::winsock::socket;                                                                          \
  using mfp::winsock::bind;                                                                            \
  using mfp::winsock::listen;                                                                          \
  using mfp::winsock::accept;                                                                          \
  using mfp::winsock::connect;                                                                         \
  using mfp::winsock::shutdown;                                                                        \
  using mfp::winsock::getsockname;                                                                     \
  using mfp::winsock::getpeername;                                                                     \
  using mfp::winsock::send;                                                                            \
  using mfp::winsock::recv;                                                                            \
  using mfp::winsock::select;                                                                          \
  using mfp::winsock::setsockopt;                                                                      \
  using mfp::winsock::getsockopt;                                                                      \
  using mfp::winsock::inet_addr;                                                                       \
  using mfp::winsock::inet_ntoa;                                                                       \
  using mfp::winsock::gethostbyname;                                                                   \
  using mfp::winsock::gethostname;                                                                     \
  using mfp::winsock::htons;                                                                           \
  using mfp::winsock::ntohs;                                                                           \
  using mfp::winsock::htonl;                                                                           \
  using mfp::winsock::ntohl;
