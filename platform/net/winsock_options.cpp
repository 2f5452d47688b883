// setsockopt, getsockopt and ioctlsocket: Winsock option numbers and value
// forms translated to the Linux ones.
#include <cstring>

#include "socket_object.h"
#include "win/errors.h"

namespace mfp::winsock {
namespace {

using mfp::net::SocketOption;

// Describes the value as the Winsock caller passes it. kDontLinger is an int with the opposite
// sense of the on/off part of kLinger.
enum class ValueForm { kBool, kInt, kLinger, kDontLinger };

struct OptionRow {
  int level;
  int name;
  SocketOption option;
  ValueForm form;
  bool readOnly;
};

// SO_LINGER and SO_DONTLINGER both lead to kLinger and differ only in form, so they change the
// same Linux setting. The read-only mark is checked by setsockopt alone.
const OptionRow kOptions[] = {
    {SOL_SOCKET, SO_REUSEADDR, SocketOption::kReuseAddr, ValueForm::kBool, false},
    {SOL_SOCKET, SO_KEEPALIVE, SocketOption::kKeepAlive, ValueForm::kBool, false},
    {SOL_SOCKET, SO_DONTROUTE, SocketOption::kDontRoute, ValueForm::kBool, false},
    {SOL_SOCKET, SO_BROADCAST, SocketOption::kBroadcast, ValueForm::kBool, false},
    {SOL_SOCKET, SO_OOBINLINE, SocketOption::kOobInline, ValueForm::kBool, false},
    {SOL_SOCKET, SO_LINGER, SocketOption::kLinger, ValueForm::kLinger, false},
    {SOL_SOCKET, SO_DONTLINGER, SocketOption::kLinger, ValueForm::kDontLinger, false},
    {SOL_SOCKET, SO_SNDBUF, SocketOption::kSendBuffer, ValueForm::kInt, false},
    {SOL_SOCKET, SO_RCVBUF, SocketOption::kReceiveBuffer, ValueForm::kInt, false},
    {SOL_SOCKET, SO_SNDTIMEO, SocketOption::kSendTimeout, ValueForm::kInt, false},
    {SOL_SOCKET, SO_RCVTIMEO, SocketOption::kReceiveTimeout, ValueForm::kInt, false},
    {SOL_SOCKET, SO_ERROR, SocketOption::kError, ValueForm::kInt, true},
    {SOL_SOCKET, SO_TYPE, SocketOption::kType, ValueForm::kInt, true},
    {SOL_SOCKET, SO_ACCEPTCONN, SocketOption::kAcceptConn, ValueForm::kBool, true},
    {IPPROTO_TCP, TCP_NODELAY, SocketOption::kNoDelay, ValueForm::kBool, false},
};

const OptionRow* FindOption(int level, int name) {
  // An unknown level and an unknown option within a known level give different errors, WSAEINVAL
  // and WSAENOPROTOOPT.
  if (level != SOL_SOCKET && level != IPPROTO_TCP) {
    SetLastError(WSAEINVAL);
    return nullptr;
  }
  for (const OptionRow& row : kOptions)
    if (row.level == level && row.name == name) return &row;
  SetLastError(WSAENOPROTOOPT);
  return nullptr;
}

// The smallest buffer accepted for a form; a larger one passes, and only this many bytes are read
// or written.
int ValueSize(ValueForm form) { return form == ValueForm::kLinger ? sizeof(linger) : sizeof(int); }

}  // namespace

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  // Holding the shared pointer until the return keeps the descriptor open, even if another thread
  // closes the socket meanwhile.
  auto object = mfp::net::SocketOf(s);
  if (!object) return SOCKET_ERROR;
  const OptionRow* row = FindOption(level, optname);
  if (!row) return SOCKET_ERROR;
  if (row->readOnly) {
    SetLastError(WSAENOPROTOOPT);
    return SOCKET_ERROR;
  }
  if (!optval || optlen < ValueSize(row->form)) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  int fd = object->fd();
  bool done = false;
  switch (row->form) {
    case ValueForm::kBool:
    case ValueForm::kInt: {
      int value;
      // Copied rather than read through a cast, since optval is a char pointer with no promise of
      // alignment.
      std::memcpy(&value, optval, sizeof value);
      // A nonzero value counts as on, so 5 is passed on as 1.
      if (row->form == ValueForm::kBool) value = value != 0;
      done = mfp::net::SetOption(fd, row->option, value, 0);
      break;
    }
    case ValueForm::kLinger: {
      linger l;
      std::memcpy(&l, optval, sizeof l);
      done = mfp::net::SetOption(fd, row->option, l.l_onoff != 0, l.l_linger);
      break;
    }
    case ValueForm::kDontLinger: {
      int dontLinger, on, seconds;
      std::memcpy(&dontLinger, optval, sizeof dontLinger);
      // SO_DONTLINGER carries no time, so the present seconds are read first and written back with
      // the new on/off state. If the read fails, nothing is set. A value of 1 turns lingering off,
      // 0 turns it on.
      done = mfp::net::GetOption(fd, row->option, &on, &seconds) &&
             mfp::net::SetOption(fd, row->option, dontLinger == 0, seconds);
      break;
    }
  }
  return done ? 0 : SOCKET_ERROR;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  auto object = mfp::net::SocketOf(s);
  if (!object) return SOCKET_ERROR;
  const OptionRow* row = FindOption(level, optname);
  if (!row) return SOCKET_ERROR;
  if (!optval || !optlen || *optlen < ValueSize(row->form)) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  int value = 0, value2 = 0;
  // The exchange takes the stored error and clears it in one step, so it is reported once, even
  // with two threads asking. For other options the left side is false and connectError stays
  // untouched. When nothing is stored, the descriptor is asked instead.
  if (row->option == SocketOption::kError && (value = object->connectError.exchange(0)) != 0) {
    // The failure select saw for a non-blocking connect.
  } else if (!mfp::net::GetOption(object->fd(), row->option, &value, &value2)) {
    return SOCKET_ERROR;
  }
  if (row->form == ValueForm::kLinger) {
    linger l{static_cast<u_short>(value != 0), static_cast<u_short>(value2)};
    std::memcpy(optval, &l, sizeof l);
    *optlen = sizeof l;
    return 0;
  }
  // The inverse of the setter: lingering off, value 0, is reported as 1.
  if (row->form == ValueForm::kDontLinger) value = value == 0;
  // Linux may answer a switch with a nonzero number other than 1; callers get exactly 0 or 1.
  if (row->form == ValueForm::kBool) value = value != 0;
  std::memcpy(optval, &value, sizeof value);
  *optlen = sizeof value;
  return 0;
}

}  // namespace mfp::winsock

// Handles two commands, FIONBIO and FIONREAD, and refuses others with WSAEINVAL. The null check
// comes first, so a null argp gives WSAEFAULT even for an unknown command.
extern "C" int ioctlsocket(SOCKET s, LONG cmd, mfp::winsock::u_long* argp) {
  auto object = mfp::net::SocketOf(s);
  if (!object) return SOCKET_ERROR;
  if (!argp) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  // The mode is kept in the descriptor's own flags, where Send and SendFromFile look it up, so no
  // copy in the object has to be kept in step.
  if (cmd == mfp::winsock::FIONBIO) return mfp::net::SetNonBlocking(object->fd(), *argp != 0) ? 0 : SOCKET_ERROR;
  if (cmd == mfp::winsock::FIONREAD) {
    // Read into a local first, so the caller's value stays as it was when the query fails.
    uint32_t count = 0;
    if (!mfp::net::BytesReadable(object->fd(), &count)) return SOCKET_ERROR;
    *argp = count;
    return 0;
  }
  SetLastError(WSAEINVAL);
  return SOCKET_ERROR;
}
