// Real network peers for tests: programs started directly (no shell) and
// reaped, free loopback ports, waiting for a listener without connecting to
// it, and private network and mount namespaces for peers that need fixed
// ports or system paths. All traffic stays on 127.0.0.1.
//
// Kept free of the C library's socket headers so that files using
// win/winsock.h can include it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mfp::test {

class PeerProcess {
 public:
  PeerProcess() = default;
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;
  ~PeerProcess() { Kill(); }

  // Starts argv[0] (found on PATH) in a process group of its own, its
  // output sent to the given files ("" keeps the test's own). False when it
  // could not be started.
  bool Start(const std::vector<std::string>& argv, const std::string& stdoutFile = "",
             const std::string& stderrFile = "");
  // Waits for the end; true once ended, with its wait status.
  bool Wait(int timeoutMs, int* status = nullptr);
  // Ends it and what it started (SIGTERM, then SIGKILL to its process
  // group) and reaps it.
  void Kill();
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 nobody listens on at this moment.
uint16_t FreeLoopbackPort();

// Waits until some socket listens on the port (read from /proc/net/tcp, so
// no connection is made). False on time-out.
bool WaitForListener(uint16_t port, int timeoutMs);

// True when something listens on the port now.
bool IsListening(uint16_t port);

// Moves the calling thread (and the programs it starts) into a network
// namespace of its own with the loopback interface up, so fixed ports such
// as 515 are free and private. False with the reason (needs root).
bool EnterPrivateNetwork(std::string* why);

// Moves the calling thread into a mount namespace of its own and mounts
// `source` over `target` there only. False with the reason.
bool MountPrivately(const std::string& source, const std::string& target, std::string* why);

// A whole file as bytes ("" when missing).
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace mfp::test
