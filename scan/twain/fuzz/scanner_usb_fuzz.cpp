// Fuzz target: the scanner source against a device whose every reply comes
// from the input: exact, short, too long or missing, with any bytes. A
// session is opened, enabled without the dialogs and asked for its image
// (whatever transfers the source offers), then a scan window is set and
// its lines read as a transfer reads them, and the session is closed.
// Whatever the device answers, the source reads only what arrived and
// accepts only parameters it can use.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "scanner_device.h"
#include "twain_host.h"
#include "win/errors.h"
#include "win/memory.h"
#include "win/usbscan.h"

namespace {

// Replies of the command pipe's last command, taken from the input: a
// control byte each (its low two bits: 0 the whole reply, 1 that many
// bytes fewer, 2 more bytes than asked for, 3 none at all), then the bytes.
class FuzzDevice : public mfp::usb::StillImageDevice {
 public:
  void Reset(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    at_ = 0;
    expected_ = 0;
  }

  bool Descriptor(DEVICE_DESCRIPTOR& out) override {
    out = DEVICE_DESCRIPTOR{0x0000, kAcceptedProductId, 0x0100, 0x0409};
    if (Byte() == 0xFF) out.usProductId = static_cast<USHORT>(Byte() | Byte() << 8);
    return true;
  }

  long Write(int pipe, const BYTE* data, size_t size) override {
    if (pipe != 0 || size != sizeof(ScanCommandBlock)) return static_cast<long>(size);
    ScanCommandBlock block;
    std::memcpy(&block, data, sizeof block);
    switch (block.code) {
      case kGetScanStatus: expected_ = kStatusReplySize; break;
      case kReadScanParameters: expected_ = kParametersReplySize; break;
      case kGetDeviceState: expected_ = kDeviceStateReplySize; break;
      case kReadScanData:
        expected_ = block.parameters[0] | block.parameters[1] << 8 | block.parameters[2] << 16 |
                    static_cast<size_t>(block.parameters[3]) << 24;
        break;
      default: expected_ = 0;
    }
    return static_cast<long>(size);
  }

  long Read(int pipe, BYTE* buffer, size_t size, DWORD) override {
    const uint8_t control = Byte();
    size_t n = expected_;
    switch (control & 3) {
      case 1: n -= std::min<size_t>(n, 1 + (control >> 2)); break;
      case 2: n += 1 + (control >> 2); break;
      case 3: SetLastError(ERROR_SEM_TIMEOUT); return -1;
    }
    if (n > size) {
      SetLastError(ERROR_MORE_DATA);
      return -1;
    }
    for (size_t i = 0; i < n; ++i) buffer[i] = Byte();
    return static_cast<long>(n);
  }

 private:
  // The next input byte; zeros once it is used up (a quiet, ready device).
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0, at_ = 0;
  size_t expected_ = 0;
};

std::shared_ptr<FuzzDevice> g_device;

// Every image transfer the source may offer, as an application tries them.
void AskForTheImage() {
  TW_IMAGEINFO info{};
  twainhost::Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
  TW_IMAGELAYOUT layout{};
  twainhost::Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, &layout);
  TW_HANDLE native = nullptr;
  if (twainhost::Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &native) == TWRC_XFERDONE && native) std::free(native);
  TW_PENDINGXFERS pending{};
  twainhost::Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
  TW_SETUPMEMXFER setup{};
  twainhost::Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
  const TW_UINT32 room = setup.Preferred >= 64 && setup.Preferred <= 65536 ? setup.Preferred : 4096;
  std::vector<TW_UINT8> strip(room);
  for (int i = 0; i < 64; ++i) {
    TW_IMAGEMEMXFER memory{};
    memory.Memory.Flags = 0x1 | 0x8;  // owned by the application, a pointer
    memory.Memory.Length = room;
    memory.Memory.TheMem = strip.data();
    if (twainhost::Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &memory) != TWRC_SUCCESS) break;
    if (memory.BytesWritten > room) __builtin_trap();
  }
  twainhost::Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
}

// A scan window set on the device and its lines read, as a transfer does.
void ReadAScan(const uint8_t* data, size_t size) {
  ScanWindow window{};
  std::memcpy(&window, data, std::min(size, sizeof window));
  window.modeCode %= 4;
  ScanParameters params{};
  if (SetScanWindowAndSize(&params, window)) {
    // The source goes on only with parameters it can read whole.
    if (!ScanParametersUsable(params, window.modeCode)) __builtin_trap();
    const DWORD line = RawLineBytes(params, window.modeCode);
    std::vector<BYTE> buffer(line);
    for (unsigned y = 0; y < params.rawLines && y < 8; ++y) {
      const long got = ReadScanData(buffer.data(), static_cast<long>(line));
      if (got != 0 && got != static_cast<long>(line)) __builtin_trap();
      if (!got) break;
    }
  }
  DeviceState state;
  GetDeviceState(&state);
  EndScan();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  twainhost::Start();
  g_device = std::make_shared<FuzzDevice>();
  mfp::usb::AttachDevice(0, g_device);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first bytes are the scan window; the rest are the replies.
  const size_t windowBytes = std::min(size, sizeof(ScanWindow));
  g_device->Reset(data + windowBytes, size - windowBytes);
  if (twainhost::OpenSource() == TWRC_SUCCESS) {
    TW_USERINTERFACE ui{};
    if (twainhost::Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS) AskForTheImage();
    ReadAScan(data, windowBytes);
  }
  twainhost::CloseSource();
  return 0;
}
