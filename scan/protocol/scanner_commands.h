// The scanner's USB command protocol as it crosses the wire: fixed 64-byte
// command blocks written to the command pipe (pipe 0), and the replies read
// back from the data pipe (pipe 2). Described once for both ends: the data
// source (scan/twain) and the simulated device (platform/usb).
#pragma once

#include <bit>
#include <cstddef>

#include "win/types.h"

static_assert(std::endian::native == std::endian::little, "device records are little-endian");

enum ScanCommandCode : BYTE {
  kSetTransferSize = 8,
  kGetScanStatus = 9,
  kEndScan = 10,
  kReadScanParameters = 11,
  kSendScanWindow = 12,
  kGetDeviceState = 13,
  kReadScanData = 14,
};

// Scanner status byte answered to kGetScanStatus.
enum ScannerStatus : BYTE { kStatusReady = 0, kStatusJam = 1, kStatusMachineError = 2, kStatusBusy = 3 };

// Reply sizes of the commands that answer.
constexpr size_t kStatusReplySize = 1;
constexpr size_t kParametersReplySize = 8;
constexpr size_t kDeviceStateReplySize = 10;
constexpr size_t kDescriptorSize = 8;

// The largest data read one command may ask for.
constexpr DWORD kMaxDataRead = 65535;

// The first byte of every command block.
constexpr BYTE kCommandMarker = 3;

#pragma pack(push, 1)
struct ScanCommandBlock {
  BYTE marker;      // kCommandMarker
  BYTE code;        // ScanCommandCode
  BYTE length;      // parameter (or reply) length
  BYTE reserved[3];
  BYTE parameters[58];
};

// The parameter block that tells the device what to scan.
struct ScanWindow {
  BYTE resolutionCode;  // 0 150 dpi, 1 300 dpi, 2 600 dpi, 255 prescan
  BYTE modeCode;        // 3 True Color, 2 Gray, 1 Photo, 0 B/W
  BYTE brightnessStep;  // 1..9
  BYTE sizeCode;        // device size code, 255 custom
  WORD left;            // 1/600 inch
  WORD top;
  WORD width;
  WORD height;
  BYTE reserved;
};

// The reply to kReadScanParameters.
struct ScanParameters {
  WORD rawPixels;  // length of the lines the device sends
  WORD rawLines;   // number of lines it sends
  WORD pixels;     // image pixels per line
  WORD lines;      // image lines
};

// The reply to kGetDeviceState; only byte 1 is interpreted.
struct DeviceState {
  BYTE bytes[10];
};
#pragma pack(pop)

static_assert(sizeof(ScanCommandBlock) == 64 && offsetof(ScanCommandBlock, parameters) == 6);
static_assert(sizeof(ScanWindow) == 13 && offsetof(ScanWindow, left) == 4 && offsetof(ScanWindow, top) == 6 &&
              offsetof(ScanWindow, width) == 8 && offsetof(ScanWindow, height) == 10 &&
              offsetof(ScanWindow, reserved) == 12);
static_assert(sizeof(ScanParameters) == 8 && sizeof(DeviceState) == 10);

// Device-state bits (byte 1).
constexpr BYTE kStateDocumentInFeeder = 0x01;
constexpr BYTE kStatePaperJam = 0x02;

// The pipes of the still-image device the protocol uses.
constexpr int kCommandPipe = 0;
constexpr int kDataPipe = 2;
