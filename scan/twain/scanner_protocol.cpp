// Command blocks and replies of the scanner protocol.
#include "scanner_protocol.h"

#include <cstring>

namespace {

// Clears the whole block first, so parameter bytes a command does not set go out as zeros. For
// commands with a fixed reply, length is the size of that reply.
ScanCommandBlock MakeBlock(BYTE code, BYTE length) {
  ScanCommandBlock block;
  std::memset(&block, 0, sizeof block);
  block.marker = kCommandMarker;
  block.code = code;
  block.length = length;
  return block;
}

// Low byte first, whatever the host's order: 0x00012345 is stored as 45 23 01 00.
void Put32(BYTE* at, DWORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
  at[2] = static_cast<BYTE>(value >> 16);
  at[3] = static_cast<BYTE>(value >> 24);
}

}  // namespace

ScanCommandBlock MakeSetTransferSize(DWORD totalBytes) {
  ScanCommandBlock block = MakeBlock(kSetTransferSize, 4);
  Put32(block.parameters, totalBytes);
  block.parameters[4] = 1;
  return block;
}

ScanCommandBlock MakeGetScanStatus() { return MakeBlock(kGetScanStatus, kStatusReplySize); }
ScanCommandBlock MakeEndScan() { return MakeBlock(kEndScan, 0); }
ScanCommandBlock MakeReadScanParameters() { return MakeBlock(kReadScanParameters, kParametersReplySize); }

ScanCommandBlock MakeSendScanWindow(const ScanWindow& window) {
  ScanCommandBlock block = MakeBlock(kSendScanWindow, sizeof window);
  std::memcpy(block.parameters, &window, sizeof window);
  return block;
}

ScanCommandBlock MakeGetDeviceState() { return MakeBlock(kGetDeviceState, kDeviceStateReplySize); }

ScanCommandBlock MakeReadScanData(DWORD bytes) {
  ScanCommandBlock block = MakeBlock(kReadScanData, 4);
  Put32(block.parameters, bytes);
  return block;
}

bool ParseScanStatus(const BYTE* reply, size_t size, BYTE& status) {
  // The output is touched only when the size matches exactly; the other parsers keep the same
  // rule.
  if (!reply || size != kStatusReplySize) return false;
  status = reply[0];
  return true;
}

bool ParseScanParameters(const BYTE* reply, size_t size, ScanParameters& out) {
  if (!reply || size != kParametersReplySize) return false;
  // Each pair is low byte first: 34 12 reads as 0x1234.
  out.rawPixels = static_cast<WORD>(reply[0] | reply[1] << 8);
  out.rawLines = static_cast<WORD>(reply[2] | reply[3] << 8);
  out.pixels = static_cast<WORD>(reply[4] | reply[5] << 8);
  out.lines = static_cast<WORD>(reply[6] | reply[7] << 8);
  return true;
}

bool ParseDeviceState(const BYTE* reply, size_t size, DeviceState& out) {
  if (!reply || size != kDeviceStateReplySize) return false;
  std::memcpy(out.bytes, reply, sizeof out.bytes);
  return true;
}

DWORD RawLineBytes(const ScanParameters& p, BYTE modeCode) {
  switch (modeCode) {
    case 3: return p.rawPixels * 3u;
    case 0:
    // Rounds up to whole bytes: 2550 pixels give 2557 / 8 = 319.
    case 1: return (p.rawPixels + 7u) / 8u;
    default: return p.rawPixels;
  }
}

// At 2550 raw pixels and 3300 raw lines, mode 3 gives 7650 * 3300 = 25245000. Once
// ScanParametersUsable has passed, both factors are at most 65535, so the product fits a DWORD.
DWORD RawTransferSize(const ScanParameters& p, BYTE modeCode) { return RawLineBytes(p, modeCode) * p.rawLines; }

bool ScanParametersUsable(const ScanParameters& p, BYTE modeCode) {
  // In mode 3, 21845 raw pixels make 65535 bytes and pass; 21846 make 65538 and fail.
  return p.pixels > 0 && p.rawPixels >= p.pixels && p.lines > 0 && p.rawLines >= p.lines &&
         RawLineBytes(p, modeCode) <= kMaxDataRead;
}
