// The job's TCP connection. The socket is non-blocking once connected, so
// every wait for the device (to accept, to take data, to acknowledge) is
// a select with the configured time limit and a silent device cannot hold
// the spooler's thread for ever.
#include "tcp_link.h"

#include <cctype>
#include <cstring>

#include "port_dialogs.h"
#include "trace.h"
#include "win/errors.h"
#include "win/system.h"

namespace tcpmon {
MFP_WINSOCK_NAMES

namespace {

// The caption of the original message boxes, kept in the trace lines.
const char kCaption[] = "TCP/IP Printing Port";

// The most one send hands over at a time.
constexpr int kLargestPiece = 0x40000000;

timeval Milliseconds(DWORD ms) {
  timeval t;
  t.tv_sec = static_cast<long>(ms / 1000);
  t.tv_usec = static_cast<long>(ms % 1000) * 1000;
  return t;
}

// The IPv4 address of a dotted address or host name (network order).
bool Resolve(const std::string& address, u_long& out) {
  if (!address.empty() && std::isdigit(static_cast<unsigned char>(address[0]))) {
    out = inet_addr(address.c_str());
    if (out != INADDR_NONE) return true;
    WSASetLastError(WSAEINVAL);  // not a valid dotted address: no name lookup
    return false;
  }
  hostent* host = gethostbyname(address.c_str());
  if (!host || !host->h_addr_list[0]) return false;
  std::memcpy(&out, host->h_addr_list[0], sizeof out);
  return true;
}

}  // namespace

int TcpLink::Wait(Ready& ready, DWORD milliseconds) {
  fd_set read, write, except;
  FD_ZERO(&read);
  FD_ZERO(&write);
  FD_ZERO(&except);
  if (ready.read) FD_SET(socket_, &read);
  if (ready.write) FD_SET(socket_, &write);
  if (ready.except) FD_SET(socket_, &except);
  timeval wait = Milliseconds(milliseconds);
  int r = select(0, ready.read ? &read : nullptr, ready.write ? &write : nullptr, ready.except ? &except : nullptr,
                 &wait);
  ready.read = r > 0 && FD_ISSET(socket_, &read);
  ready.write = r > 0 && FD_ISSET(socket_, &write);
  ready.except = r > 0 && FD_ISSET(socket_, &except);
  return r;
}

bool TcpLink::ConnectOnce(const sockaddr_in& to) {
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) return false;
  u_long nonBlocking = 1;
  if (ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0) return false;
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
  if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
  Ready connected{false, true, true};
  int r = Wait(connected, settings_.connectTimeout);
  if (connected.write) return true;
  if (r == 0) WSASetLastError(WSAETIMEDOUT);
  if (r > 0) {
    int error = 0, size = sizeof error;
    getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
    WSASetLastError(error ? error : WSAECONNREFUSED);
  }
  return false;
}

bool TcpLink::Open(const std::string& address, WORD port, const MonitorSettings& settings) {
  Close();
  settings_ = settings;
  WSADATA data;
  if (int error = WSAStartup(MAKEWORD(1, 1), &data)) {
    WSASetLastError(error);
    return false;
  }
  started_ = true;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (!Resolve(address, to.sin_addr.s_addr)) {
    int error = WSAGetLastError();
    Trace("%s: cannot find the printer '%s', err=%d", kCaption, address.c_str(), error);
    Close();
    WSASetLastError(error);
    return false;
  }
  // Someone who can answer is asked (Retry, or its own retry after a few
  // seconds, or Cancel); without anyone, a bounded number of tries
  // settings.retryDelay apart stands for the dialog.
  const bool ask = UiCanBeShown();
  for (DWORD attempt = 1;; ++attempt) {
    if (ConnectOnce(to)) return true;
    int error = WSAGetLastError();
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
    std::string tries = std::to_string(attempt);
    if (!ask) tries += " of " + std::to_string(settings.connectAttempts);
    Trace("%s: Can not connect to printer, please check printer/ network. (%s:%u, err=%d, try %s)", kCaption,
          address.c_str(), port, error, tries.c_str());
    if (ask) {
      if (AskToRetryConnection() == IDOK) continue;
      Close();
      WSASetLastError(error);
      return false;
    }
    if (attempt >= settings.connectAttempts) {
      Close();
      WSASetLastError(error);
      return false;
    }
    Sleep(settings.retryDelay);
  }
}

bool TcpLink::WaitForRoom(bool raw) {
  Ready room{false, true, raw};
  int r = Wait(room, settings_.selectTimeout);
  int error = WSAGetLastError();
  if (r == SOCKET_ERROR) {
    Trace(raw ? "%s: Select err=%d" : "%s: Select error, err=%d", kCaption, error);
    WSASetLastError(error);
    return false;
  }
  if (r == 0) {
    Trace("%s: Select timeout", kCaption);
    WSASetLastError(WSAETIMEDOUT);
    return false;
  }
  return true;
}

bool TcpLink::Send(const void* data, size_t size, bool raw) {
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    if (!WaitForRoom(raw)) return false;
    int chunk = left > kLargestPiece ? kLargestPiece : static_cast<int>(left);
    int sent = send(socket_, p, chunk, 0);
    if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) continue;
    if (sent <= 0) {
      int error = WSAGetLastError();
      if (raw)
        Trace("%s: Can not send data to printer, szBuf=%zu, Ret=%d, err=%d", kCaption, size, sent, error);
      else
        Trace("%s: Can not send data to printer, err=%d", kCaption, error);
      WSASetLastError(error ? error : WSAECONNRESET);
      return false;
    }
    // A part taken is not a failure: the rest follows (the device may
    // take a large job in pieces).
    p += sent;
    left -= static_cast<size_t>(sent);
  }
  return true;
}

bool TcpLink::SendFile(HANDLE file, ULONGLONG size) {
  for (ULONGLONG sent = 0; sent < size;) {
    if (!WaitForRoom(false)) return false;
    ULONGLONG left = size - sent;
    int chunk = left > kLargestPiece ? kLargestPiece : static_cast<int>(left);
    int n = mfp::winsock::SendFileData(socket_, file, sent, chunk);
    if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) continue;
    if (n == 0) {  // the file shrank under us
      SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    if (n < 0) {
      int error = WSAGetLastError();
      Trace("%s: Can not send data to printer, err=%d", kCaption, error);
      WSASetLastError(error);
      return false;
    }
    sent += static_cast<ULONGLONG>(n);
  }
  return true;
}

bool TcpLink::ReceiveAck() {
  for (DWORD waits = 0;; ++waits) {
    if (waits == settings_.ackWaits) {
      Trace("%s: no acknowledgement from the printer", kCaption);
      WSASetLastError(WSAETIMEDOUT);
      return false;
    }
    Ready answer{true, false, false};
    int r = Wait(answer, settings_.ackTimeout);
    if (r == SOCKET_ERROR) return false;
    if (r > 0) break;
  }
  char answer[79];
  int got = recv(socket_, answer, sizeof answer, 0);
  if (got == SOCKET_ERROR) return false;
  if (got == 0 || answer[0] != 0) {
    Trace("%s: the printer refused the job (%s)", kCaption, got == 0 ? "connection closed" : "negative acknowledgement");
    WSASetLastError(got == 0 ? WSAECONNRESET : ERROR_BAD_NET_RESP);
    return false;
  }
  return true;
}

bool TcpLink::EndSending() { return shutdown(socket_, SD_SEND) == 0; }

bool TcpLink::WaitUntilTaken() {
  u_long pending = 0;
  if (mfp::winsock::UnacknowledgedBytes(socket_, &pending) != 0) return false;
  DWORD lastProgress = GetTickCount();
  DWORD pause = 1;
  bool peerDone = false;  // the device closed its half: nothing more to read
  while (pending > 0) {
    // What the device says meanwhile is read and dropped; a reset ends it.
    Ready answer{true, false, false};
    if (peerDone) {
      Sleep(pause);
    } else if (Wait(answer, pause) == SOCKET_ERROR) {
      return false;
    }
    if (answer.read) {
      char dropped[512];
      int got = recv(socket_, dropped, sizeof dropped, 0);
      if (got == SOCKET_ERROR) {
        Trace("%s: the printer ended the connection before taking the data, err=%d", kCaption, WSAGetLastError());
        return false;
      }
      peerDone = got == 0;
    }
    u_long now = 0;
    if (mfp::winsock::UnacknowledgedBytes(socket_, &now) != 0) return false;
    if (now < pending) lastProgress = GetTickCount();
    pending = now;
    if (pending > 0 && GetTickCount() - lastProgress >= settings_.selectTimeout) {
      Trace("%s: the printer did not take the data (%lu bytes left)", kCaption, static_cast<unsigned long>(pending));
      WSASetLastError(WSAETIMEDOUT);
      return false;
    }
    pause = pause < 32 ? pause * 2 : 50;
  }
  // A reset drops what was still queued, so an empty queue alone does not
  // tell that the device took everything.
  int error = 0, size = sizeof error;
  if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) return false;
  if (error != 0) {
    Trace("%s: the printer ended the connection before taking the data, err=%d", kCaption, error);
    WSASetLastError(error);
    return false;
  }
  return true;
}

void TcpLink::Close() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
  if (started_) WSACleanup();
  started_ = false;
}

}  // namespace tcpmon
