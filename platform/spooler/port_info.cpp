// EnumPorts answers: PORT_INFO records packed into a caller's buffer.
#include <cstring>

#include "win/winspool.h"

namespace mfp {
namespace {

DWORD TextSize(const char* text) { return static_cast<DWORD>((text ? std::strlen(text) : 0) + 1); }

}  // namespace

DWORD PortInfoWriter::Size(DWORD level, const char* name, const char* monitor, const char* description) {
  if (level == 1) return sizeof(PORT_INFO_1A) + TextSize(name);
  if (level == 2) return sizeof(PORT_INFO_2A) + TextSize(name) + TextSize(monitor) + TextSize(description);
  return 0;
}

LPSTR PortInfoWriter::Place(const char* text) {
  DWORD size = TextSize(text);
  end_ -= size;
  std::memcpy(buffer_ + end_, text ? text : "", size);
  return reinterpret_cast<LPSTR>(buffer_ + end_);
}

bool PortInfoWriter::Add(const char* name, const char* monitor, const char* description, DWORD type) {
  DWORD size = Size(level_, name, monitor, description);
  if (size == 0 || used_ + size > end_) return false;
  // Records go in with memcpy: the caller's buffer need not be aligned.
  if (level_ == 1) {
    PORT_INFO_1A info{Place(name)};
    std::memcpy(buffer_ + used_, &info, sizeof info);
    used_ += sizeof info;
  } else {
    PORT_INFO_2A info{};
    info.pPortName = Place(name);
    info.pMonitorName = Place(monitor);
    info.pDescription = Place(description);
    info.fPortType = type;
    std::memcpy(buffer_ + used_, &info, sizeof info);
    used_ += sizeof info;
  }
  ++count_;
  return true;
}

}  // namespace mfp
