// The scanner's pipes and commands.
#include "scanner_device.h"

#include <cstdio>

#include "error_boxes.h"
#include "prescan_file.h"
#include "scan_settings.h"
#include "source_strings.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/usbscan.h"

namespace {

// Six pipe slots as the device has them; 0 commands, 2 data.
constexpr int kPipeSlots = 6;
// INVALID_HANDLE_VALUE marks a closed slot. ClosePipes puts it back, so closing twice is harmless
// and ScannerOpen needs to look at slot 0 only.
HANDLE g_pipes[kPipeSlots] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                              INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
HANDLE& CommandPipe() { return g_pipes[0]; }
HANDLE& DataPipe() { return g_pipes[2]; }

// The device numbers tried, "\\\\.\\Usbscan0" to "\\\\.\\Usbscan14".
constexpr int kDeviceNumbers = 15;

bool g_enabled = true;
// Written by SetScanWindow alone; OpenScanner and ProbeScanner read the status into variables of
// their own.
BYTE g_status = 0;

// The claimed device: its handle (the device opened without sharing) and
// number, and whether the session keeps it when the pipes close.
HANDLE g_claim = INVALID_HANDLE_VALUE;
// Set and cleared together with g_claim; -1 lets OpenScanner try every number.
int g_claimNumber = -1;
bool g_keepClaim = false;
bool g_busy = false;

HANDLE ClaimDevice(const char* device) {
  return CreateFileA(device, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_SYSTEM, nullptr);
}

void ReleaseClaim() {
  if (g_claim != INVALID_HANDLE_VALUE) CloseHandle(g_claim);
  g_claim = INVALID_HANDLE_VALUE;
  g_claimNumber = -1;
}

HANDLE OpenPipe(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_SYSTEM, nullptr);
}

bool ReadDescriptor(HANDLE pipe, DEVICE_DESCRIPTOR& descriptor) {
  DWORD returned = 0;
  // A shorter answer would leave part of the descriptor unset, so it counts as a failure.
  return DeviceIoControl(pipe, IOCTL_GET_DEVICE_DESCRIPTOR, nullptr, 0, &descriptor, sizeof descriptor, &returned,
                         nullptr) &&
         returned == sizeof descriptor;
}

int WriteBlock(const ScanCommandBlock& block) { return WritePipe(CommandPipe(), sizeof block, &block); }

// Writes a command and reads its reply of exactly `size` bytes.
int Exchange(const ScanCommandBlock& block, BYTE* reply, DWORD size) {
  // The reply is read only after the command was written. Commands go out on one pipe and replies
  // come back on the other, so both must be open.
  return WriteBlock(block) && ReadPipe(DataPipe(), size, reply);
}

}  // namespace

DeviceLimits& Limits() {
  static DeviceLimits limits;
  return limits;
}

int ReadPipe(HANDLE pipe, DWORD size, void* buffer) {
  DWORD got = 0;
  if (pipe == INVALID_HANDLE_VALUE || !buffer) return 0;
  // A short read is a failure, though the bytes that did arrive are already taken from the pipe.
  return ReadFile(pipe, buffer, size, &got, nullptr) && got == size;
}

int WritePipe(HANDLE pipe, DWORD size, const void* buffer) {
  DWORD written = 0;
  if (pipe == INVALID_HANDLE_VALUE || !buffer) return 0;
  return WriteFile(pipe, buffer, size, &written, nullptr) && written > 0;
}

bool ScannerOpen() { return CommandPipe() != INVALID_HANDLE_VALUE; }

void ClosePipes() {
  for (HANDLE& pipe : g_pipes) {
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
    pipe = INVALID_HANDLE_VALUE;
  }
}

int CloseScanner() {
  ClosePipes();
  // With the claim kept, the next OpenScanner goes back to the same device number.
  if (!g_keepClaim) ReleaseClaim();
  return 1;
}

void KeepScannerClaim(bool keep) { g_keepClaim = keep; }

void ReleaseScanner() {
  // Cleared first, or CloseScanner would leave the claim in place.
  g_keepClaim = false;
  CloseScanner();
}

bool ScannerBusy() { return g_busy; }

// Reuses open pipes if the device still answers; otherwise walks the device numbers, claiming
// each, opening its command pipe, checking the product id, then opening the data pipe and asking
// for a status. A number that fails at any step has its pipes closed before the next is tried.
int OpenScanner() {
  if (!g_enabled) return -1;
  BYTE status;
  if (ScannerOpen()) {
    if (GetScanStatus(&status)) return 0;
    // Only the pipes are dropped. The claim remains, so the search below begins with the device it
    // belongs to.
    ClosePipes();
  }
  g_busy = false;
  for (int n = 0; n < kDeviceNumbers; ++n) {
    // A claimed device is the only one tried again.
    if (g_claimNumber >= 0 && n != g_claimNumber) continue;
    char device[32], pipe[40];
    std::snprintf(device, sizeof device, "\\\\.\\Usbscan%d", n);
    if (g_claim == INVALID_HANDLE_VALUE) {
      g_claim = ClaimDevice(device);
      if (g_claim == INVALID_HANDLE_VALUE) {
        // Another holder has the device open. The search goes on, since a later number may be
        // free.
        if (GetLastError() == ERROR_SHARING_VIOLATION) g_busy = true;
        continue;
      }
      g_claimNumber = n;
    }
    // The doubled backslash makes this a backslash and the digit 0, not a terminator: device 3
    // gives \\.\Usbscan3\0, and its data pipe ends in \2.
    std::snprintf(pipe, sizeof pipe, "%s\\0", device);
    CommandPipe() = OpenPipe(pipe);
    DEVICE_DESCRIPTOR descriptor;
    if (CommandPipe() != INVALID_HANDLE_VALUE && ReadDescriptor(CommandPipe(), descriptor) &&
        descriptor.usProductId == kAcceptedProductId) {
      std::snprintf(pipe, sizeof pipe, "%s\\2", device);
      DataPipe() = OpenPipe(pipe);
      // The status command is the first to use both pipes, so its answer shows that the pair
      // works.
      if (DataPipe() != INVALID_HANDLE_VALUE && GetScanStatus(&status)) return 0;
    }
    ClosePipes();
    // A kept claim also keeps its number, and the loop then skips all the others.
    if (!g_keepClaim) ReleaseClaim();
  }
  return -1;
}

int SetTransferSize(DWORD total) { return WriteBlock(MakeSetTransferSize(total)); }

int GetScanStatus(BYTE* status) {
  BYTE reply[kStatusReplySize];
  // The null test comes first, and *status is written only after a complete reply, so a failed
  // call leaves the caller's value alone.
  return status && Exchange(MakeGetScanStatus(), reply, sizeof reply) &&
         ParseScanStatus(reply, sizeof reply, *status);
}

int EndScan() { return WriteBlock(MakeEndScan()); }

int ReadScanParameters(ScanParameters* out) {
  BYTE reply[kParametersReplySize];
  return out && Exchange(MakeReadScanParameters(), reply, sizeof reply) &&
         ParseScanParameters(reply, sizeof reply, *out);
}

int SendScanWindow(const ScanWindow& window) { return WriteBlock(MakeSendScanWindow(window)); }

int GetDeviceState(DeviceState* out) {
  BYTE reply[kDeviceStateReplySize];
  return out && Exchange(MakeGetDeviceState(), reply, sizeof reply) &&
         ParseDeviceState(reply, sizeof reply, *out);
}

long ReadScanData(BYTE* buffer, long n) {
  // The upper bound matches the limit ScanParametersUsable puts on one raw line, so a line that
  // passed there can be read in one call.
  if (n <= 0 || n > static_cast<long>(kMaxDataRead) || !buffer) return 0;
  return Exchange(MakeReadScanData(static_cast<DWORD>(n)), buffer, static_cast<DWORD>(n)) ? n : 0;
}

// Changes only when a status reply arrives; if sending the window or reading the parameters fails,
// it still holds the earlier value.
BYTE LastScanStatus() { return g_status; }

int SetScanWindow(ScanParameters* params, const ScanWindow& window) {
  if (!params) return 0;
  // The status goes to a byte of its own, so the parameter reply is kept
  // whole.
  if (!SendScanWindow(window) || !ReadScanParameters(params) || !GetScanStatus(&g_status) || g_status != 0)
    return 0;
  // Checked before the caller sees success, because line and transfer sizes are computed from
  // these numbers. The device has accepted the window by now, so the scan is ended there too.
  if (!ScanParametersUsable(*params, window.modeCode)) {
    EndScan();
    return 0;
  }
  return 1;
}

int SetScanWindowAndSize(ScanParameters* params, const ScanWindow& window) {
  // The size is computed only after SetScanWindow has filled and checked *params.
  return SetScanWindow(params, window) && SetTransferSize(RawTransferSize(*params, window.modeCode));
}

// Resets the model text and resolutions first, so an early return leaves the device unknown. No
// box appears when none can be opened. Once OpenScanner has succeeded, the pipes stay open on
// every return.
void ProbeScanner(HWND) {
  DeviceLimits& limits = Limits();
  limits.modelText = SourceString(kStrUnknownModel, 64);
  limits.maxXResolution = limits.maxYResolution = 0;
  if (OpenScanner() != 0) return;
  BYTE status;
  if (!GetScanStatus(&status)) {
    ScanErrorBox(ActiveWindow(), kMsgScannerNotReady, nullptr);
    return;
  }
  if (status != kStatusReady) {
    ScanErrorBox(ActiveWindow(), StatusMessage(status), nullptr);
    return;
  }
  limits.maxXResolution = limits.maxYResolution = 600;
  Settings().model = 0;
  limits.modelText = SourceString(kStrModelName, 128);
  limits.prescanName = kPrescanFileName;
  limits.bedWidth = kBedWidth;
  limits.bedHeight = kBedHeight;
  ScanSettings& s = Settings();
  // A frame reaching past the bed is replaced by the whole bed, not trimmed. Edges and extents
  // change together to stay consistent.
  if (s.right > kBedWidth || s.bottom > kBedHeight) {
    s.left = s.top = 0;
    s.right = s.width = kBedWidth;
    s.bottom = s.length = kBedHeight;
  }
}
