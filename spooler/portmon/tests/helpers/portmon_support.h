// Shared set-up of the port monitor's tests: a fresh root, short time
// limits, the monitor loaded through the spooler's host, and helpers that
// add ports and print documents the way the spooler does.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "net_peers.h"
#include "tcpmon_ports.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/strings.h"
#include "win/winspool.h"
#include "win/wnet.h"

namespace portmon_test {

// Runs `step` while no file of this process may grow past `limit` bytes
// (a full disk, as far as the writer can tell); answers what it answers,
// with the step's last error kept.
template <typename Step>
bool WithFileSizeLimit(rlim_t limit, Step step) {
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &small);
  bool result = step();
  DWORD error = GetLastError();
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);
  SetLastError(error);
  return result;
}

// Bytes that differ at every offset, so a lost or moved piece shows.
inline std::string Pattern(size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(x >> 16);
  }
  return s;
}

inline void SetSetting(const char* key, DWORD value) {
  WriteProfileString("TCPIPMonitor", key, std::to_string(value).c_str());
}

// The "IPAddress" value AddPort recorded for a port; "(none)" when the
// port has no key.
inline std::string RegisteredAddress(const std::string& port) {
  HKEY key;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (MFP_PORTS_KEY "\\" + port).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "(none)";
  char address[MAX_PATH] = {};
  DWORD size = sizeof address - 1;
  RegQueryValueEx(key, "IPAddress", nullptr, nullptr, reinterpret_cast<BYTE*>(address), &size);
  RegCloseKey(key);
  return address;
}

inline std::string BuiltProgram(const char* name) { return std::string(MFP_BUILD_DIR_PATH) + "/bin/" + name; }

class MonitorTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    mfp::ClearNetworkConnections();
    // Short limits: a failing peer is noticed in a fraction of a second.
    SetSetting("ConnectAttempts", 2);
    SetSetting("RetryDelay", 20);
    SetSetting("ConnectTimeout", 2000);
    SetSetting("SelectTimeout", 3000);
    SetSetting("AckWaits", 2);
    SetSetting("AckTimeout", 1500);
  }
  void TearDown() override {
    mfp::UnloadPortMonitors();
    mfp::ClearNetworkConnections();
    RootFixture::TearDown();
  }

  // Loads the monitor (after WIN.INI is as the test wants it).
  const MONITOR* Load(const char* module = "tcpmonx.dll") {
    monitor_ = mfp::LoadPortMonitor(TCPMON_MONITOR_NAME, module);
    EXPECT_NE(monitor_, nullptr) << mfp::LastModuleLoadError();
    module_ = GetModuleHandleA(module);
    return monitor_;
  }

  template <class Proc>
  Proc Export(const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(module_, name));
  }

  // Adds a port through the port form; answers the last error (0: added).
  DWORD AddPort(const char* name, const char* address = "127.0.0.1", bool lpr = false, DWORD portNumber = 9100,
                const char* queue = "", bool byteCounting = false) {
    TCPMON_PORT_DATA data{};
    lstrcpyn(data.szPortName, name, sizeof data.szPortName);
    lstrcpyn(data.szAddress, address, sizeof data.szAddress);
    data.dwLpr = lpr;
    data.dwPortNumber = portNumber;
    lstrcpyn(data.szQueue, queue, sizeof data.szQueue);
    data.dwByteCounting = byteCounting;
    auto add = Export<PFN_TCPMON_ADD_PORT>(TCPMON_ADD_PORT_EXPORT);
    if (!add) return ERROR_PROC_NOT_FOUND;
    return add(&data) ? 0 : GetLastError();
  }

  // The names EnumPorts level 1 answers.
  std::vector<std::string> PortNames() {
    std::vector<std::string> names;
    DWORD needed = 0, count = 0;
    monitor_->pfnEnumPorts(nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    if (!monitor_->pfnEnumPorts(nullptr, 1, buffer.data(), needed, &needed, &count)) return names;
    auto* ports = reinterpret_cast<PORT_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) names.push_back(ports[i].pName);
    return names;
  }

  // Prints one document in the given pieces through the spooler's host;
  // answers 0 or the last error of the step that failed.
  DWORD Print(const std::string& port, const std::vector<std::string>& pieces, const char* document = "Test page",
              const char* outputFile = nullptr) {
    mfp::PortJob job;
    if (!job.Start(port.c_str(), document, 7, outputFile)) return GetLastError();
    for (const std::string& piece : pieces)
      if (!job.Write(piece.data(), static_cast<DWORD>(piece.size()))) {
        DWORD error = GetLastError();
        job.End();
        return error;
      }
    return job.End() ? 0 : GetLastError();
  }

  // Cuts bytes into pieces of the given sizes in turn.
  static std::vector<std::string> Pieces(const std::string& bytes, std::vector<size_t> sizes) {
    std::vector<std::string> out;
    for (size_t at = 0, i = 0; at < bytes.size(); ++i) {
      size_t n = std::min(sizes[i % sizes.size()], bytes.size() - at);
      out.push_back(bytes.substr(at, n));
      at += n;
    }
    return out;
  }

  const MONITOR* monitor_ = nullptr;
  HMODULE module_ = nullptr;
};

}  // namespace portmon_test

namespace portmon_test {

// A raw 9100-style device: socat taking one connection on 127.0.0.1 and
// writing what arrives to a file; it ends when the connection closes.
inline bool StartRawSink(mfp::test::PeerProcess& sink, uint16_t port, const std::string& file) {
  if (!sink.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                   "CREATE:" + file}))
    return false;
  return mfp::test::WaitForListener(port, 10000);
}

inline std::string RawEntry(uint16_t port) { return "127.0.0.1,0," + std::to_string(port) + ",0,,"; }

}  // namespace portmon_test
