// The commands of mfp-port.
#include "port_tool.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <iostream>
#include <vector>

#include "win/errors.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/spooler.h"
#include "win/strings.h"
#include "win/uiscript.h"
#include "win/winspool.h"

namespace mfpport {
namespace {

// The loaded TCP/IP port monitor's module, for its port-form exports.
HMODULE TcpMonitorModule() {
  mfp::LoadInstalledPortMonitors();
  const MONITOR* monitor = mfp::FindPortMonitor(TCPMON_MONITOR_NAME);
  if (!monitor || !monitor->pfnEnumPorts) {
    SetLastError(ERROR_UNKNOWN_PRINT_MONITOR);
    return nullptr;
  }
  return mfp::ModuleFromAddress(reinterpret_cast<const void*>(monitor->pfnEnumPorts));
}

template <class Proc>
Proc TcpExport(const char* name) {
  HMODULE module = TcpMonitorModule();
  Proc proc = module ? reinterpret_cast<Proc>(GetProcAddress(module, name)) : nullptr;
  if (module && !proc) SetLastError(ERROR_PROC_NOT_FOUND);
  return proc;
}

std::string Utf8(const char* text) { return mfp::Cp1252ToUtf8(text ? text : ""); }

// The names of every port (EnumPorts level 1).
std::vector<std::string> PortNames() {
  DWORD needed = 0, count = 0;
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &count)) return names;
  for (DWORD i = 0; i < count; ++i) {
    PORT_INFO_1A info;
    std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
    names.push_back(info.pName);
  }
  return names;
}

// Runs `call` (a monitor slot showing a dialog) with the script's answers;
// kBadInput when the script cannot be read, kFailed when it did not play
// through or `call` failed.
template <class Call>
int WithDialogs(const DialogAnswers& answers, const std::string& what, Call call) {
  std::unique_ptr<mfp::UiScript> script;
  if (!answers.uiScript.empty()) {
    std::string error;
    script = mfp::UiScript::Load(answers.uiScript, &error);
    if (!script) {
      fprintf(stderr, "mfp-port: %s\n", error.c_str());
      return kBadInput;
    }
    script->SetPictureFolder(answers.pictureDir);
    mfp::SetDialogDriver(script.get());
  }
  mfp::LoadInstalledPortMonitors();
  bool done = call();
  DWORD error = GetLastError();
  if (script) {
    mfp::SetDialogDriver(nullptr);
    if (!script->Error().empty()) {
      fprintf(stderr, "mfp-port: ui script %s: %s\n", answers.uiScript.c_str(), script->Error().c_str());
      return kFailed;
    }
  }
  SetLastError(error);
  if (!done) return error == ERROR_CANCELLED ? kTool.Fail(what + ": cancelled") : Failed(what);
  return kOk;
}

// "RAW 10.0.0.5:9100" or "LPR 10.0.0.5 queue lp, byte counting" (", formatted"
// when the server is asked to format the job).
std::string Describe(const TCPMON_PORT_DATA& d) {
  if (!d.szAddress[0]) return "no printer address";
  if (!d.dwLpr) return "RAW " + Utf8(d.szAddress) + ":" + std::to_string(d.dwPortNumber);
  return "LPR " + Utf8(d.szAddress) + " queue " + Utf8(d.szQueue) + (d.dwByteCounting ? ", byte counting" : ", streaming") +
         (d.dwLprFormatted ? ", formatted" : "");
}

// The monitor's setting of that name (case ignored), or null.
const TcpMonSetting* SettingNamed(const std::string& name) {
  for (const TcpMonSetting& s : kTcpMonSettings)
    if (lstrcmpi(s.name, name.c_str()) == 0) return &s;
  return nullptr;
}

}  // namespace

int Failed(const std::string& what) {
  return kTool.Fail(what + ": " + mfp::SpoolErrorText(GetLastError()));
}

int ListPorts(FILE* out) {
  mfp::LoadInstalledPortMonitors();
  DWORD needed = 0, count = 0;
  EnumPortsA(nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  if (!EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &count)) return Failed("the ports cannot be listed");
  auto get = TcpExport<PFN_TCPMON_GET_PORT>(TCPMON_GET_PORT_EXPORT);
  for (DWORD i = 0; i < count; ++i) {
    PORT_INFO_2A info;
    std::memcpy(&info, buffer.data() + i * sizeof info, sizeof info);
    std::string line = Utf8(info.pPortName) + "\t" + Utf8(info.pMonitorName) + "\t";
    TCPMON_PORT_DATA data{};
    if (info.fPortType & PORT_TYPE_REDIRECTED)
      line += "network printer " + Utf8(info.pDescription);
    else if (get && lstrcmpi(info.pMonitorName, TCPMON_MONITOR_NAME) == 0 && get(info.pPortName, &data))
      line += Describe(data);
    else
      line += Utf8(info.pDescription);
    fprintf(out, "%s\n", line.c_str());
  }
  return kOk;
}

bool ReadPort(const std::string& name, TCPMON_PORT_DATA& data) {
  auto get = TcpExport<PFN_TCPMON_GET_PORT>(TCPMON_GET_PORT_EXPORT);
  if (get && get(name.c_str(), &data)) return true;
  Failed("no TCP/IP port " + Utf8(name.c_str()));
  return false;
}

int ShowPort(const std::string& name, FILE* out) {
  TCPMON_PORT_DATA data{};
  if (!ReadPort(name, data)) return kFailed;
  fprintf(out, "%s\t%s\n", Utf8(data.szPortName).c_str(), Describe(data).c_str());
  return kOk;
}

int ShowSettings(FILE* out) {
  for (const TcpMonSetting& s : kTcpMonSettings) {
    // As the monitor reads it: out of range is the default.
    DWORD value = GetProfileInt(TCPMON_SETTINGS_SECTION, s.name, static_cast<INT>(s.defaultValue));
    if (value < s.low || value > s.high) value = s.defaultValue;
    fprintf(out, "%s\t%lu\t%s\n", s.name, static_cast<unsigned long>(value), s.meaning);
  }
  return kOk;
}

int ChangeSettings(const std::vector<std::string>& assignments) {
  std::vector<std::pair<const TcpMonSetting*, std::string>> changes;
  for (const std::string& a : assignments) {
    size_t eq = a.find('=');
    const TcpMonSetting* setting = eq == std::string::npos ? nullptr : SettingNamed(a.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
    if (!setting) {
      fprintf(stderr, "mfp-port: not a setting: %s (see mfp-port settings)\n", Utf8(a.c_str()).c_str());
      return kBadInput;
    }
    unsigned long number = 0;
    bool digits = !value.empty() && value.size() <= 10 && value.find_first_not_of("0123456789") == std::string::npos;
    if (digits) number = std::stoul(value);
    if (!digits || number < setting->low || number > setting->high) {
      fprintf(stderr, "mfp-port: %s takes a number from %lu to %lu\n", setting->name,
              static_cast<unsigned long>(setting->low), static_cast<unsigned long>(setting->high));
      return kBadInput;
    }
    changes.emplace_back(setting, std::to_string(number));
  }
  for (const auto& [setting, value] : changes)
    if (!WriteProfileString(TCPMON_SETTINGS_SECTION, setting->name, value.c_str()))
      return Failed(std::string("the setting ") + setting->name + " was not written");
  return kOk;
}

int AddPort(const TCPMON_PORT_DATA& data) {
  auto add = TcpExport<PFN_TCPMON_ADD_PORT>(TCPMON_ADD_PORT_EXPORT);
  if (!add || !add(&data)) return Failed("the port " + Utf8(data.szPortName) + " was not added");
  return kOk;
}

int ConfigurePort(const TCPMON_PORT_DATA& data) {
  auto configure = TcpExport<PFN_TCPMON_CONFIGURE_PORT>(TCPMON_CONFIGURE_PORT_EXPORT);
  if (!configure || !configure(&data)) return Failed("the port " + Utf8(data.szPortName) + " was not changed");
  return kOk;
}

int AddPortWithDialog(const DialogAnswers& answers) {
  mfp::LoadInstalledPortMonitors();
  std::vector<std::string> before = PortNames();
  char monitor[] = TCPMON_MONITOR_NAME;
  int status = WithDialogs(answers, "no port was added", [&] { return AddPortA(nullptr, nullptr, monitor); });
  if (status != kOk) return status;
  for (const std::string& name : PortNames())
    if (std::find(before.begin(), before.end(), name) == before.end()) printf("added %s\n", Utf8(name.c_str()).c_str());
  return kOk;
}

int ConfigurePortWithDialog(const std::string& name, const DialogAnswers& answers) {
  std::string port = name;
  return WithDialogs(answers, "the port " + Utf8(name.c_str()) + " was not changed",
                     [&] { return ConfigurePortA(nullptr, nullptr, port.data()); });
}

int DeletePort(const std::string& name) {
  std::string port = name;
  if (!DeletePortA(nullptr, nullptr, port.data())) return Failed("the port " + Utf8(name.c_str()) + " was not deleted");
  return kOk;
}

int SendFile(const std::string& port, const std::string& file, const std::string& document, DWORD jobId) {
  std::ifstream in;
  std::istream* source = &std::cin;
  if (file != "-") {
    in.open(file, std::ios::binary);
    if (!in) {
      fprintf(stderr, "mfp-port: %s cannot be read\n", file.c_str());
      return kFailed;
    }
    source = &in;
  }
  mfp::PortJob job;
  if (!job.Start(port.c_str(), document.c_str(), jobId)) return Failed("the port " + Utf8(port.c_str()) + " cannot print");
  std::vector<char> buffer(1 << 16);
  while (*source) {
    source->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    std::streamsize got = source->gcount();
    if (got > 0 && !job.Write(buffer.data(), static_cast<DWORD>(got))) {
      DWORD error = GetLastError();
      job.End();
      SetLastError(error);
      return Failed("the document did not reach " + Utf8(port.c_str()));
    }
  }
  if (source->bad()) {
    fprintf(stderr, "mfp-port: %s cannot be read\n", file.c_str());
    return kFailed;
  }
  if (!job.End()) return Failed("the document did not reach " + Utf8(port.c_str()));
  return kOk;
}

}  // namespace mfpport
