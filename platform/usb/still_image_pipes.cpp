// Handles on the pipes of still-image devices: "\\\\.\\Usbscan<n>[\\<pipe>]".
#include <cctype>
#include <map>
#include <mutex>

#include "win/errors.h"
#include "win/kobject.h"
#include "win/usbscan.h"

namespace mfp::usb {
namespace {

// How many pipes of each device are open, so that the device is opened by
// its first pipe and closed after its last.
struct OpenCounts {
  std::mutex mutex;
  std::map<StillImageDevice*, int> counts;
};

OpenCounts& Counts() {
  static OpenCounts* counts = new OpenCounts;
  return *counts;
}

class PipeObject : public KernelObject {
 public:
  PipeObject(std::shared_ptr<StillImageDevice> device, int pipe) : device_(std::move(device)), pipe_(pipe) {}
  ~PipeObject() override {
    OpenCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (--c.counts[device_.get()] == 0) {
      c.counts.erase(device_.get());
      device_->Close();
    }
  }
  const char* Kind() const override { return "StillImagePipe"; }

  StillImageDevice& Device() { return *device_; }
  int Pipe() const { return pipe_; }

 private:
  std::shared_ptr<StillImageDevice> device_;
  int pipe_;  // -1: the device itself
};

// Reads "\\\\.\\Usbscan<n>" and an optional "\\<pipe>" (either separator).
bool ParseName(const char* name, int& number, int& pipe) {
  auto sep = [](char c) { return c == '\\' || c == '/'; };
  const char* p = name;
  if (!sep(p[0]) || !sep(p[1]) || p[2] != '.' || !sep(p[3])) return false;
  p += 4;
  static const char kPrefix[] = "usbscan";
  for (const char* k = kPrefix; *k; ++k, ++p)
    if (std::tolower(static_cast<unsigned char>(*p)) != *k) return false;
  // One to three decimal digits.
  auto readNumber = [&](int& out) {
    int digits = 0;
    out = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      if (++digits > 3) return false;
      out = out * 10 + (*p++ - '0');
    }
    return digits > 0;
  };
  if (!readNumber(number)) return false;
  pipe = -1;
  if (*p == 0) return true;
  if (!sep(*p)) return false;
  ++p;
  return readNumber(pipe) && *p == 0;
}

std::shared_ptr<PipeObject> LookupPipe(HANDLE handle) {
  auto pipe = LookupHandleAs<PipeObject>(handle);
  if (!pipe) SetLastError(ERROR_INVALID_HANDLE);
  return pipe;
}

}  // namespace

HANDLE OpenStillImagePipe(const char* name) {
  int number, pipe;
  if (!name || !ParseName(name, number, pipe)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  std::shared_ptr<StillImageDevice> device = FindDevice(number);
  if (!device) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  {
    OpenCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    int& count = c.counts[device.get()];
    if (count == 0 && !device->Open()) {
      c.counts.erase(device.get());
      SetLastError(ERROR_OPEN_FAILED);
      return INVALID_HANDLE_VALUE;
    }
    ++count;
  }
  return NewHandle(std::make_shared<PipeObject>(std::move(device), pipe));
}

BOOL ReadStillImagePipe(HANDLE handle, void* buffer, DWORD size, DWORD* read) {
  if (read) *read = 0;
  auto pipe = LookupPipe(handle);
  if (!pipe) return FALSE;
  if (pipe->Pipe() < 0 || (!buffer && size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  long n = pipe->Device().Read(pipe->Pipe(), static_cast<BYTE*>(buffer), size, kPipeTimeoutMs);
  if (n < 0) return FALSE;
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WriteStillImagePipe(HANDLE handle, const void* data, DWORD size, DWORD* written) {
  if (written) *written = 0;
  auto pipe = LookupPipe(handle);
  if (!pipe) return FALSE;
  if (pipe->Pipe() < 0 || (!data && size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  long n = pipe->Device().Write(pipe->Pipe(), static_cast<const BYTE*>(data), size);
  if (n < 0) return FALSE;
  if (written) *written = static_cast<DWORD>(n);
  return TRUE;
}

BOOL StillImageIoControl(HANDLE handle, DWORD code, const void*, DWORD, void* out, DWORD outSize,
                         DWORD* returned) {
  if (returned) *returned = 0;
  auto pipe = LookupPipe(handle);
  if (!pipe) return FALSE;
  if (code != IOCTL_GET_DEVICE_DESCRIPTOR) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  if (!out || outSize < sizeof(DEVICE_DESCRIPTOR)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  DEVICE_DESCRIPTOR descriptor;
  if (!pipe->Device().Descriptor(descriptor)) return FALSE;
  *static_cast<DEVICE_DESCRIPTOR*>(out) = descriptor;
  if (returned) *returned = sizeof descriptor;
  return TRUE;
}

}  // namespace mfp::usb
