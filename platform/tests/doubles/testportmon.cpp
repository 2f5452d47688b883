// A port monitor for the spooler host's tests. Each InitializeMonitorEx
// call (up to two) hands out its own set of functions, so one module can
// stand for two monitors; each monitor has the ports "<name>_A" and
// "<name>_B:" and logs what it is asked. Behaviour follows the environment:
//   TESTPORTMON_REFUSE   InitializeMonitorEx fails (ERROR_ACCESS_DENIED)
//   TESTPORTMON_CHUNK    WritePort takes at most this many bytes
//   TESTPORTMON_STALL    WritePort takes nothing and succeeds
//   TESTPORTMON_FAILEND  EndDocPort fails with ERROR_NOT_READY
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/errors.h"
#include "win/module.h"
#include "win/strings.h"
#include "win/winspool.h"

namespace {

std::string g_log;
int g_inits = 0;
std::string g_names[2];

template <int N>
struct Fake {
  static std::string Port(int i) { return g_names[N] + (i == 0 ? "_A" : "_B:"); }

  static BOOL WINAPI EnumPorts(LPSTR, DWORD level, LPBYTE ports, DWORD size, LPDWORD needed, LPDWORD returned) {
    std::string a = Port(0), b = Port(1);
    *needed = mfp::PortInfoWriter::Size(level, a.c_str(), g_names[N].c_str(), "fake") +
              mfp::PortInfoWriter::Size(level, b.c_str(), g_names[N].c_str(), "fake");
    *returned = 0;
    if (size < *needed) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    mfp::PortInfoWriter writer(level, ports, size);
    writer.Add(a.c_str(), g_names[N].c_str(), "fake", PORT_TYPE_WRITE);
    writer.Add(b.c_str(), g_names[N].c_str(), "fake", PORT_TYPE_WRITE);
    *returned = writer.count();
    return TRUE;
  }

  static BOOL WINAPI OpenPort(LPSTR port, PHANDLE handle) {
    g_log += g_names[N] + " open " + port + "\n";
    *handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x100 + N));
    return TRUE;
  }

  static BOOL WINAPI StartDocPort(HANDLE, LPSTR, DWORD job, DWORD level, LPBYTE info) {
    auto* doc = reinterpret_cast<DOC_INFO_1A*>(info);
    g_log += g_names[N] + " start " + std::to_string(job) + " " + std::to_string(level) + " " +
             (doc->pDocName ? doc->pDocName : "-") + " " + (doc->pOutputFile ? doc->pOutputFile : "-") + "\n";
    return TRUE;
  }

  static BOOL WINAPI WritePort(HANDLE, LPBYTE data, DWORD size, LPDWORD written) {
    DWORD take = size;
    if (const char* chunk = std::getenv("TESTPORTMON_CHUNK")) take = std::min<DWORD>(size, std::atoi(chunk));
    if (std::getenv("TESTPORTMON_STALL")) take = 0;
    g_log += g_names[N] + " write ";
    g_log.append(reinterpret_cast<char*>(data), take);
    g_log += "\n";
    *written = take;
    return TRUE;
  }

  static BOOL WINAPI EndDocPort(HANDLE) {
    g_log += g_names[N] + " end\n";
    if (!std::getenv("TESTPORTMON_FAILEND")) return TRUE;
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }

  static BOOL WINAPI ClosePort(HANDLE) {
    g_log += g_names[N] + " close\n";
    return TRUE;
  }

  static BOOL WINAPI AddPort(LPSTR, HWND, LPSTR monitor) {
    g_log += g_names[N] + " add " + monitor + "\n";
    return TRUE;
  }

  static BOOL WINAPI DeletePort(LPSTR, HWND, LPSTR port) {
    g_log += g_names[N] + " delete " + port + "\n";
    return TRUE;
  }

  static MONITOR Table() {
    MONITOR m{};
    m.pfnEnumPorts = EnumPorts;
    m.pfnOpenPort = OpenPort;
    m.pfnStartDocPort = StartDocPort;
    m.pfnWritePort = WritePort;
    m.pfnEndDocPort = EndDocPort;
    m.pfnClosePort = ClosePort;
    m.pfnAddPort = AddPort;
    m.pfnDeletePort = DeletePort;
    return m;
  }
};

}  // namespace

extern "C" BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_inits = 0;  // a new load knows no monitors yet
  return TRUE;
}

extern "C" BOOL InitializeMonitorEx(LPSTR registryRoot, LPMONITOR monitor) {
  if (std::getenv("TESTPORTMON_REFUSE") || g_inits >= 2) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::string root = registryRoot;
  std::string name = root.substr(root.rfind('\\') + 1);
  g_names[g_inits] = name;
  *monitor = g_inits++ == 0 ? Fake<0>::Table() : Fake<1>::Table();
  g_log += name + " initialised from " + root + "\n";
  return TRUE;
}

// What the monitors were asked, for the tests; cleared by each call.
extern "C" void TestPortMonTakeLog(std::string* out) {
  *out = g_log;
  g_log.clear();
}
