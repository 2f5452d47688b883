// Linux socket calls behind the Winsock layer.
#include "native_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <linux/sockios.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "win/errors.h"
#include "win/wsaerrors.h"

namespace mfp::net {
namespace {

// Always answers false, so callers can write "call == 0 || Fail(errno)" or, for functions
// answering a count, "return Fail(errno), -1". The errno value is passed as an argument, so it is
// read before any call made here could change it.
bool Fail(int error) {
  SetLastError(static_cast<DWORD>(WsaErrorFromErrno(error)));
  return false;
}

// Both values must already be in network byte order; they are stored without conversion. The
// braces zero the rest of the structure, including its padding field.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = port;
  a.sin_addr.s_addr = address;
  return a;
}

// Where an option lives on Linux.
struct NativeOption {
  int level;
  int name;
};

// Leaves out untouched and answers false for an option without a row here, which SetOption and
// GetOption report as ENOPROTOOPT. An option added to SocketOption needs a case here before either
// can use it.
bool Translate(SocketOption option, NativeOption& out) {
  switch (option) {
    case SocketOption::kReuseAddr: out = {SOL_SOCKET, SO_REUSEADDR}; return true;
    case SocketOption::kKeepAlive: out = {SOL_SOCKET, SO_KEEPALIVE}; return true;
    case SocketOption::kDontRoute: out = {SOL_SOCKET, SO_DONTROUTE}; return true;
    case SocketOption::kBroadcast: out = {SOL_SOCKET, SO_BROADCAST}; return true;
    case SocketOption::kOobInline: out = {SOL_SOCKET, SO_OOBINLINE}; return true;
    case SocketOption::kLinger: out = {SOL_SOCKET, SO_LINGER}; return true;
    case SocketOption::kSendBuffer: out = {SOL_SOCKET, SO_SNDBUF}; return true;
    case SocketOption::kReceiveBuffer: out = {SOL_SOCKET, SO_RCVBUF}; return true;
    case SocketOption::kSendTimeout: out = {SOL_SOCKET, SO_SNDTIMEO}; return true;
    case SocketOption::kReceiveTimeout: out = {SOL_SOCKET, SO_RCVTIMEO}; return true;
    case SocketOption::kError: out = {SOL_SOCKET, SO_ERROR}; return true;
    case SocketOption::kType: out = {SOL_SOCKET, SO_TYPE}; return true;
    case SocketOption::kAcceptConn: out = {SOL_SOCKET, SO_ACCEPTCONN}; return true;
    case SocketOption::kNoDelay: out = {IPPROTO_TCP, TCP_NODELAY}; return true;
  }
  return false;
}

// These two options travel as milliseconds in the interface but as a timeval on Linux, so
// SetOption and GetOption convert them apart from the plain int options.
bool IsTimeout(SocketOption option) {
  return option == SocketOption::kSendTimeout || option == SocketOption::kReceiveTimeout;
}

}  // namespace

// Several Linux errors share one Winsock code, so the mapping cannot be reversed. EAGAIN also
// covers EWOULDBLOCK, which has the same value on Linux; a second case for it would not compile.
// Unlisted errors become WSAEINVAL.
int WsaErrorFromErrno(int error) {
  switch (error) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEWOULDBLOCK;  // Winsock reports a connect under way so
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ENAMETOOLONG: return WSAENAMETOOLONG;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

int OpenStreamSocket() {
  // SOCK_CLOEXEC sets the flag as the descriptor is made, so a program started by another thread
  // at that moment cannot inherit it.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) Fail(errno);
  return fd;
}

void CloseDescriptor(int fd) {
  // A negative value stands for no descriptor and is skipped.
  if (fd >= 0) ::close(fd);
}

bool BindIPv4(int fd, uint32_t address, uint16_t port) {
  sockaddr_in a = MakeAddress(address, port);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 || Fail(errno);
}

bool Listen(int fd, int backlog) { return ::listen(fd, backlog) == 0 || Fail(errno); }

int Accept(int fd, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  int client;
  do {
    // Close-on-exec is not inherited from the listening socket, so it is asked for again. The
    // peer's address and port are handed out only on success, still in network byte order, and
    // both pointers must be valid.
    client = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &size, SOCK_CLOEXEC);
  } while (client < 0 && errno == EINTR);
  if (client < 0) return Fail(errno), -1;
  *address = a.sin_addr.s_addr;
  *port = a.sin_port;
  return client;
}

bool ConnectIPv4(int fd, uint32_t address, uint16_t port, bool* inProgress) {
  sockaddr_in a = MakeAddress(address, port);
  *inProgress = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
  // Calling connect again after a signal would report EALREADY rather than the result, so the code
  // waits until the socket is writable and reads the outcome from SO_ERROR.
  if (errno == EINTR) {
    // The connection goes on in the background; wait for its outcome as
    // a blocking connect would.
    pollfd p{fd, POLLOUT, 0};
    // The time-out of -1 waits without limit, and a further signal just restarts the wait.
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    // SO_ERROR yields the connection's own errno value, 0 once it is established; errno itself
    // says nothing about it here.
    return error == 0 || Fail(error);
  }
  *inProgress = errno == EINPROGRESS;
  return Fail(errno);
}

bool Shutdown(int fd, int how) {
  // SD_RECEIVE, SD_SEND and SD_BOTH are SHUT_RD, SHUT_WR and SHUT_RDWR.
  return ::shutdown(fd, how) == 0 || Fail(errno);
}

bool SocketName(int fd, bool peer, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &size)
               : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  // On failure the outputs stay unwritten, for instance when the peer is asked for on a socket
  // that is not connected.
  if (r != 0) return Fail(errno);
  *address = a.sin_addr.s_addr;
  *port = a.sin_port;
  return true;
}

long Send(int fd, const void* data, size_t size, bool outOfBand, bool dontRoute) {
  // MSG_NOSIGNAL turns a write to a broken connection into EPIPE, which maps to WSAECONNRESET,
  // instead of a SIGPIPE that would end the process by default.
  int flags = MSG_NOSIGNAL | (outOfBand ? MSG_OOB : 0) | (dontRoute ? MSG_DONTROUTE : 0);
  // A blocking Winsock send hands over everything unless the connection
  // fails, so keep sending what Linux took only in part.
  // A non-blocking one answers what fitted.
  int status = ::fcntl(fd, F_GETFL);
  // The mode is read from the descriptor on each call, so a change made through SetNonBlocking
  // takes effect at the next send. If fcntl fails, the socket is treated as blocking.
  bool nonBlocking = status >= 0 && (status & O_NONBLOCK);
  size_t done = 0;
  // On a blocking socket, 10000 bytes of which Linux first takes 4000 lead to a second send of
  // 6000 from offset 4000. A size of 0 makes no system call and answers 0.
  while (done < size) {
    ssize_t n = ::send(fd, static_cast<const char*>(data) + done, size - done, flags);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done > 0 && errno == EAGAIN) break;  // a send time-out after some bytes
      // Any other error answers -1 even if earlier rounds sent some bytes, so the caller does not
      // learn how many went out.
      return Fail(errno), -1;
    }
    done += static_cast<size_t>(n);
    if (nonBlocking) break;
  }
  return static_cast<long>(done);
}

// Unlike Send, this makes one successful recv and answers what was there, which may be less than
// size. With a size above 0, an answer of 0 means the peer has closed its sending side. With peek,
// the bytes stay queued for the next call.
long Receive(int fd, void* data, size_t size, bool outOfBand, bool peek) {
  int flags = (outOfBand ? MSG_OOB : 0) | (peek ? MSG_PEEK : 0);
  ssize_t n;
  do {
    n = ::recv(fd, data, size, flags);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Fail(errno), -1;
  return static_cast<long>(n);
}

// value2 matters only for kLinger, where it holds the seconds; other options ignore it.
bool SetOption(int fd, SocketOption option, int value, int value2) {
  NativeOption o;
  if (!Translate(option, o)) return Fail(ENOPROTOOPT);
  if (option == SocketOption::kLinger) {
    ::linger l{value != 0, value2};
    return ::setsockopt(fd, o.level, o.name, &l, sizeof l) == 0 || Fail(errno);
  }
  if (IsTimeout(option)) {
    // Milliseconds are split into seconds and microseconds: 1500 becomes 1 and 500000. A value of
    // 0 means no time-out on Linux.
    timeval t{value / 1000, (value % 1000) * 1000};
    return ::setsockopt(fd, o.level, o.name, &t, sizeof t) == 0 || Fail(errno);
  }
  return ::setsockopt(fd, o.level, o.name, &value, sizeof value) == 0 || Fail(errno);
}

bool GetOption(int fd, SocketOption option, int* value, int* value2) {
  NativeOption o;
  if (!Translate(option, o)) return Fail(ENOPROTOOPT);
  *value2 = 0;
  if (option == SocketOption::kLinger) {
    ::linger l{};
    socklen_t size = sizeof l;
    if (::getsockopt(fd, o.level, o.name, &l, &size) != 0) return Fail(errno);
    *value = l.l_onoff;
    *value2 = l.l_linger;
    return true;
  }
  if (IsTimeout(option)) {
    timeval t{};
    socklen_t size = sizeof t;
    if (::getsockopt(fd, o.level, o.name, &t, &size) != 0) return Fail(errno);
    // The sum is built in 64 bits and cut at INT_MAX, since a long time-out in seconds may not fit
    // an int once turned into milliseconds. A remainder below one millisecond is dropped.
    long long ms = static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000;
    *value = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    return true;
  }
  int v = 0;
  socklen_t size = sizeof v;
  if (::getsockopt(fd, o.level, o.name, &v, &size) != 0) return Fail(errno);
  // Reading SO_ERROR also clears it in the kernel, so a second read answers 0 unless a new error
  // has come up. Zero must bypass the mapping, whose default would turn it into WSAEINVAL.
  if (option == SocketOption::kError) v = v ? WsaErrorFromErrno(v) : 0;
  if (option == SocketOption::kType) v = v == SOCK_STREAM ? 1 : v;
  *value = v;
  return true;
}

bool SetNonBlocking(int fd, bool on) {
  // F_SETFL replaces the whole set of status flags, so the present ones are read first and only
  // O_NONBLOCK is changed.
  int status = ::fcntl(fd, F_GETFL);
  if (status < 0) return Fail(errno);
  status = on ? (status | O_NONBLOCK) : (status & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, status) == 0 || Fail(errno);
}

bool BytesReadable(int fd, uint32_t* count) {
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0) return Fail(errno);
  *count = n < 0 ? 0 : static_cast<uint32_t>(n);
  return true;
}

bool BytesUnacknowledged(int fd, uint32_t* count) {
  int n = 0;
  if (::ioctl(fd, SIOCOUTQ, &n) != 0) return Fail(errno);
  *count = n < 0 ? 0 : static_cast<uint32_t>(n);
  return true;
}

long SendFromFile(int fd, int fileFd, uint64_t offset, size_t count) {
  // sendfile has no MSG_NOSIGNAL: SIGPIPE is held back for the thread
  // during the call, and one the call raised is taken away again. The
  // kernel may raise it and still answer the bytes it sent before the
  // connection broke, so a pending SIGPIPE is taken whatever the result.
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // Blocking applies to this thread alone; other threads keep their own masks. The old mask is
  // kept both for the test after the loop and for the restore at the end.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  int status = ::fcntl(fd, F_GETFL);
  bool nonBlocking = status >= 0 && (status & O_NONBLOCK);
  // sendfile moves this copy forward and leaves the file position of fileFd alone, so the loop
  // goes on where the last round stopped.
  off_t at = static_cast<off_t>(offset);
  size_t done = 0;
  int error = 0;
  while (done < count) {
    ssize_t n = ::sendfile(fd, fileFd, &at, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is saved now because the signal calls below may change it. EAGAIN after some bytes
      // is no error: the count so far is answered.
      if (done == 0 || errno != EAGAIN) error = errno;
      break;
    }
    done += static_cast<size_t>(n);
    // A result of 0 means the file has ended; without this stop the loop would spin when count
    // reaches past the end.
    if (n == 0 || nonBlocking) break;
  }
  // With SIGPIPE not held back before, any pending one is the call's.
  sigset_t pending;
  if (!sigismember(&old, SIGPIPE) && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
    // A zero time-out makes sigtimedwait collect the pending signal without waiting. This must
    // come before the mask is restored, or SIGPIPE would be delivered at that point.
    timespec none{};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (error) return Fail(error), -1;
  return static_cast<long>(done);
}

int Poll(std::vector<PollEntry>& entries, int timeoutMs) {
  // fds runs parallel to entries, index for index; the results are copied back by the same index
  // after the wait.
  std::vector<pollfd> fds(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    short events = 0;
    if (entries[i].wantRead) events |= POLLIN;
    if (entries[i].wantWrite) events |= POLLOUT;
    if (entries[i].wantExcept) events |= POLLPRI;
    fds[i] = pollfd{entries[i].fd, events, 0};
  }
  // A fixed end time on the monotonic clock keeps repeated signals from stretching the wait, and
  // changes to the system time do not affect it.
  timespec deadline{};
  if (timeoutMs >= 0) {
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // Nanoseconds must stay below one second: 700000000 plus 500 ms gives 1200000000, which
    // becomes one more second and 200000000.
    if (deadline.tv_nsec >= 1000000000L) deadline.tv_sec++, deadline.tv_nsec -= 1000000000L;
  }
  int n;
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      // Rounded up so that poll does not return before the deadline: 400000 ns left in the same
      // second gives 1 ms, not 0.
      long long left = (deadline.tv_sec - now.tv_sec) * 1000LL + (deadline.tv_nsec - now.tv_nsec + 999999) / 1000000;
      wait = left < 0 ? 0 : static_cast<int>(left);
    }
    n = ::poll(fds.data(), fds.size(), wait);
    if (n >= 0 || errno != EINTR) break;
  }
  if (n < 0) return Fail(errno), -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    short r = fds[i].revents;
    entries[i].readable = r & POLLIN;
    entries[i].writable = r & POLLOUT;
    // Linux reports POLLERR, POLLNVAL and POLLHUP even when not asked for, so failed and hungUp
    // can be set on an entry with no want flag.
    entries[i].failed = r & (POLLERR | POLLNVAL);
    entries[i].hungUp = r & (POLLHUP | POLLRDHUP);
    entries[i].urgent = r & POLLPRI;
  }
  return n;
}

// Failures come back as the return value and the last error is left alone; gethostbyname sets it
// from the answer. On a resolver failure both output arguments keep their old contents.
int Resolve(const char* name, std::vector<uint32_t>& addresses, std::string& canonicalName) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Fixing one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  int r = ::getaddrinfo(name, nullptr, &hints, &found);
  if (r != 0) {
    switch (r) {
      case EAI_AGAIN: return WSATRY_AGAIN;
      case EAI_FAIL:
      case EAI_MEMORY:
      case EAI_SYSTEM: return WSANO_RECOVERY;
#ifdef EAI_NODATA
      case EAI_NODATA: return WSANO_DATA;
#endif
      case EAI_ADDRFAMILY: return WSANO_DATA;
      default: return WSAHOST_NOT_FOUND;
    }
  }
  addresses.clear();
  // The name is copied because the result list is freed below. The resolver puts the canonical
  // name in the first entry only.
  canonicalName = found->ai_canonname ? found->ai_canonname : name;
  for (addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    uint32_t address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    // Repeated addresses are dropped while the resolver's order is kept; the linear search suits
    // short lists.
    for (uint32_t known : addresses) seen = seen || known == address;
    if (!seen) addresses.push_back(address);
  }
  ::freeaddrinfo(found);
  return addresses.empty() ? WSANO_DATA : 0;
}

bool HostName(std::string& name) {
  char buffer[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even if gethostname fills
  // the space it was given.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return Fail(errno);
  name = buffer;
  return true;
}

}  // namespace mfp::net
