// One TCP connection of a job, over the platform's Winsock: connecting
// with the retry policy, sending until every byte is taken, and LPR
// acknowledgements.
#pragma once

#include <string>

#include "settings.h"
#include "win/winsock.h"

namespace tcpmon {

class TcpLink {
 public:
  TcpLink() = default;
  TcpLink(const TcpLink&) = delete;
  TcpLink& operator=(const TcpLink&) = delete;
  ~TcpLink() { Close(); }

  // Connects to address:port. An address beginning with a digit is a
  // dotted IPv4 address (an invalid one fails without a name lookup);
  // anything else is a host name for the system resolver. A refused or
  // silent device is offered again through the retry dialog while someone
  // can answer it (UiCanBeShown), else tried settings.connectAttempts
  // times, settings.retryDelay apart. False with the Winsock error set.
  bool Open(const std::string& address, WORD port, const MonitorSettings& settings);

  // Sends all bytes, each wait for the device to take more bounded by
  // settings.selectTimeout. `raw` picks the RAW texts of the trace lines.
  bool Send(const void* data, size_t size, bool raw);

  // Sends `size` bytes of an open file from its start, straight from the
  // file to the connection, each wait bounded as for Send.
  bool SendFile(HANDLE file, ULONGLONG size);

  // Waits for one LPR acknowledgement: true for a zero byte first. A
  // negative one fails with ERROR_BAD_NET_RESP (the printer refused), a
  // closed connection with WSAECONNRESET.
  bool ReceiveAck();

  // Closes the sending half: the device sees the end of the data.
  bool EndSending();

  // After EndSending: waits until the device has taken every byte sent
  // (its system acknowledged them all), as long as it keeps taking more
  // within settings.selectTimeout. A device that stops taking data fails
  // with WSAETIMEDOUT, one that resets the connection with its error.
  bool WaitUntilTaken();

  void Close();
  bool open() const { return socket_ != INVALID_SOCKET; }

 private:
  // A select on this socket: what to wait for in, what is ready out.
  struct Ready {
    bool read, write, except;
  };
  int Wait(Ready& ready, DWORD milliseconds);
  // Waits until the device can take more (and, for RAW, for an error);
  // false with the error set and traced.
  bool WaitForRoom(bool raw);
  bool ConnectOnce(const mfp::winsock::sockaddr_in& to);

  SOCKET socket_ = INVALID_SOCKET;
  bool started_ = false;  // WSAStartup done
  MonitorSettings settings_ = DefaultSettings();
};

}  // namespace tcpmon
