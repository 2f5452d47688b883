// The pipes of still-image devices as files: CreateFile on
// "\\\\.\\Usbscan<n>" (the device, for descriptor requests) or
// "\\\\.\\Usbscan<n>\\<pipe>" opens them, ReadFile and WriteFile move one
// transfer, DeviceIoControl answers the device descriptor.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>

#include "win/errors.h"
#include "win/files.h"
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

// The devices this process has claimed.
struct Claims {
  std::mutex mutex;
  std::set<StillImageDevice*> devices;
};

Claims& ClaimTable() {
  static Claims* claims = new Claims;
  return *claims;
}

// A device claimed for the life of a handle: in the process, and for a
// device with an identity by an exclusive lock on its file in the lock
// folder, which every user can open.
class DeviceClaim {
 public:
  DeviceClaim() = default;
  DeviceClaim(const DeviceClaim&) = delete;
  DeviceClaim& operator=(const DeviceClaim&) = delete;
  ~DeviceClaim() { Release(); }

  bool Take(StillImageDevice* device) {
    Claims& c = ClaimTable();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.devices.count(device)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
    const std::string identity = device->Identity();
    if (!identity.empty() && !Lock(identity)) return false;
    c.devices.insert(device);
    device_ = device;
    return true;
  }

  void Release() {
    if (!device_) return;
    Claims& c = ClaimTable();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.devices.erase(device_);
    device_ = nullptr;
    if (fd_ >= 0) close(fd_);  // closing the file gives the lock back
    fd_ = -1;
  }

 private:
  bool Lock(const std::string& identity) {
    const std::string path = DeviceLockFolder() + "/mfp-usbscan-" + identity + ".lock";
    // Never through a link planted at the name; a file another user made
    // is opened for reading, which is all a lock needs.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      if (fd >= 0) close(fd);
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
    fd_ = fd;
    return true;
  }

  StillImageDevice* device_ = nullptr;
  int fd_ = -1;
};

class PipeObject : public IoObject {
 public:
  PipeObject(std::shared_ptr<StillImageDevice> device, int pipe, std::unique_ptr<DeviceClaim> claim)
      : device_(std::move(device)), pipe_(pipe), claim_(std::move(claim)) {}
  ~PipeObject() override {
    claim_.reset();
    OpenCounts& c = Counts();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (--c.counts[device_.get()] == 0) {
      c.counts.erase(device_.get());
      device_->Close();
    }
  }
  const char* Kind() const override { return "StillImagePipe"; }

  bool Read(void* buffer, DWORD count, DWORD* done) override {
    return Transfer(done, [&] { return device_->Read(pipe_, static_cast<BYTE*>(buffer), count, kPipeTimeoutMs); });
  }
  bool Write(const void* buffer, DWORD count, DWORD* done) override {
    return Transfer(done, [&] { return device_->Write(pipe_, static_cast<const BYTE*>(buffer), count); });
  }

  bool IoControl(DWORD code, const void*, DWORD, void* out, DWORD outSize, DWORD* returned) override {
    if (returned) *returned = 0;
    if (code != IOCTL_GET_DEVICE_DESCRIPTOR) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return false;
    }
    if (!out || outSize < sizeof(DEVICE_DESCRIPTOR)) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return false;
    }
    DEVICE_DESCRIPTOR descriptor;
    if (!device_->Descriptor(descriptor)) return false;
    *static_cast<DEVICE_DESCRIPTOR*>(out) = descriptor;
    if (returned) *returned = sizeof descriptor;
    return true;
  }

 private:
  // A pipe moves data; the device itself (pipe -1) only answers requests.
  template <class Move>
  bool Transfer(DWORD* done, Move move) {
    if (done) *done = 0;
    if (pipe_ < 0) {
      SetLastError(ERROR_INVALID_FUNCTION);
      return false;
    }
    const long n = move();
    if (n < 0) return false;
    if (done) *done = static_cast<DWORD>(n);
    return true;
  }

  std::shared_ptr<StillImageDevice> device_;
  int pipe_;
  std::unique_ptr<DeviceClaim> claim_;  // the device opened without sharing
};

// Reads "Usbscan<n>" and an optional "\\<pipe>", numbers of one to three
// digits.
bool ParseName(const std::string& name, int& number, int& pipe) {
  static const char kPrefix[] = "usbscan";
  const char* p = name.c_str();
  for (const char* k = kPrefix; *k; ++k, ++p)
    if (std::tolower(static_cast<unsigned char>(*p)) != *k) return false;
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
  if (*p != '\\' && *p != '/') return false;
  ++p;
  return readNumber(pipe) && *p == 0;
}

std::shared_ptr<IoObject> OpenPipe(const std::string& name, DWORD, DWORD share) {
  int number, pipe;
  if (!ParseName(name, number, pipe)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::shared_ptr<StillImageDevice> device = FindDevice(number);
  if (!device) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // The device itself opened without sharing is claimed.
  std::unique_ptr<DeviceClaim> claim;
  if (pipe < 0 && share == 0) {
    claim = std::make_unique<DeviceClaim>();
    if (!claim->Take(device.get())) return nullptr;
  }
  OpenCounts& c = Counts();
  std::lock_guard<std::mutex> lock(c.mutex);
  int& count = c.counts[device.get()];
  if (count == 0 && !device->Open()) {
    c.counts.erase(device.get());
    SetLastError(ERROR_OPEN_FAILED);
    return nullptr;
  }
  ++count;
  return std::make_shared<PipeObject>(std::move(device), pipe, std::move(claim));
}

}  // namespace

std::string DeviceLockFolder() {
  struct stat st;
  return stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode) ? "/run/lock" : "/tmp";
}

namespace {

// The device names are there as soon as the library is.
const bool kRegistered = (RegisterDevice("Usbscan", OpenPipe), true);

}  // namespace
}  // namespace mfp::usb
