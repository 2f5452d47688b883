// Still-image USB devices, as the Windows still-image driver names them:
// "\\\\.\\Usbscan<n>" with numbered pipes below it ("\\\\.\\Usbscan0\\0").
//
// A device is reached only when configuration names it under its number
// (the simulator by name, a real device later by its USB identity); the
// platform never probes every USB device of the machine. Configuration
// comes from AttachDevice()/ConfigureDevices() or, when neither was called,
// from $MFP_USBSCAN, e.g. "0=simulator" or "1=simulator:pid=0x0999,jam",
// or, when that is not set, from the file "usbscan.conf" in the root (the
// same entries, one a line or separated by ';', '#' starting a comment). A
// malformed configuration configures nothing; what is wrong with it is
// written to the debugger output and kept (ConfigurationProblem).
//
// Opening a device itself ("\\\\.\\Usbscan<n>", no pipe) without sharing
// claims it for the handle's life: a second claim fails with
// ERROR_SHARING_VIOLATION, from this process and, for a device with an
// identity (a physical device, or a simulator standing for one), from any
// process of any user: such claims are locks on files of the system's lock
// folder ("/run/lock/mfp-usbscan-<identity>.lock").
#pragma once

#include <memory>
#include <string>

#include "win/types.h"

#define IOCTL_GET_DEVICE_DESCRIPTOR 0x80002018UL

#pragma pack(push, 1)
typedef struct _DEVICE_DESCRIPTOR {
  USHORT usVendorId;
  USHORT usProductId;
  USHORT usBcdDevice;
  USHORT usLanguageId;
} DEVICE_DESCRIPTOR, *PDEVICE_DESCRIPTOR;
#pragma pack(pop)
static_assert(sizeof(DEVICE_DESCRIPTOR) == 8);

namespace mfp::usb {

// One still-image device with its pipes. Implementations: the scanner
// simulator (win/scansim.h); a libusb backend may follow.
class StillImageDevice {
 public:
  virtual ~StillImageDevice() = default;

  // The device descriptor; false (last error set) when it cannot be read.
  virtual bool Descriptor(DEVICE_DESCRIPTOR& out) = 0;

  // Writes one transfer to an output pipe. Answers the bytes written, or -1
  // with the last error set.
  virtual long Write(int pipe, const BYTE* data, size_t size) = 0;

  // Reads one transfer from an input pipe into `buffer`. Answers its length
  // (less than `size` for a short transfer), or -1 with the last error:
  // ERROR_SEM_TIMEOUT when nothing arrived within timeoutMs, ERROR_MORE_DATA
  // when the transfer was longer than `size` (it is then dropped).
  virtual long Read(int pipe, BYTE* buffer, size_t size, DWORD timeoutMs) = 0;

  // Called when the first pipe of the device opens and after the last one
  // closed (a real device claims and releases its interface here).
  virtual bool Open() { return true; }
  virtual void Close() {}

  // A name the device keeps while it is plugged in, the same for every
  // process that reaches it; empty for a device only this process reaches.
  virtual std::string Identity() const { return std::string(); }
};

// The configured devices by number (replacing what the number held).
void AttachDevice(int number, std::shared_ptr<StillImageDevice> device);
void DetachDevice(int number);
void DetachAllDevices();
std::shared_ptr<StillImageDevice> FindDevice(int number);

// Replaces the configuration with `text`: entries "<number>=<kind>[:options]"
// separated by ';' or line ends, '#' starting a comment to the line's end.
// The only kind so far is "simulator" (options in win/scansim.h). Answers
// false, configuring nothing, on malformed text; `problem` then says what
// is wrong.
bool ConfigureDevices(const std::string& text, std::string* problem = nullptr);

// What was wrong with the configuration taken from $MFP_USBSCAN or the
// file (it names where it came from); empty when nothing was. Reads the
// configuration when nothing did yet.
std::string ConfigurationProblem();

// The configuration file: "<root>/usbscan.conf".
std::string ConfigurationFilePath();

// The folder of the device claims of every user.
std::string DeviceLockFolder();

// The time a pipe read waits for its transfer.
constexpr DWORD kPipeTimeoutMs = 30000;

// The pipes are files: CreateFile on "\\\\.\\Usbscan<n>" opens the device
// (descriptor requests with DeviceIoControl only), "\\\\.\\Usbscan<n>\\<pipe>"
// one of its pipes; ReadFile and WriteFile move one transfer each; an
// unconfigured number answers ERROR_FILE_NOT_FOUND.

}  // namespace mfp::usb
