// Building the scanner's command blocks and parsing its replies (the wire
// forms are scanner_commands.h). This file only builds and parses bytes;
// scanner_device.cpp moves them.
#pragma once

#include <cstddef>

#include "../protocol/scanner_commands.h"
#include "win/types.h"

inline bool DocumentInFeeder(const DeviceState& s) { return (s.bytes[1] & kStateDocumentInFeeder) != 0; }
inline bool PaperJammed(const DeviceState& s) { return (s.bytes[1] & kStatePaperJam) != 0; }

// Command blocks.
ScanCommandBlock MakeSetTransferSize(DWORD totalBytes);
ScanCommandBlock MakeGetScanStatus();
ScanCommandBlock MakeEndScan();
ScanCommandBlock MakeReadScanParameters();
ScanCommandBlock MakeSendScanWindow(const ScanWindow& window);
ScanCommandBlock MakeGetDeviceState();
ScanCommandBlock MakeReadScanData(DWORD bytes);

// Replies: each answers false unless exactly the reply's size arrived.
bool ParseScanStatus(const BYTE* reply, size_t size, BYTE& status);
bool ParseScanParameters(const BYTE* reply, size_t size, ScanParameters& out);
bool ParseDeviceState(const BYTE* reply, size_t size, DeviceState& out);

// Bytes of one raw line the device sends for a window mode code: three
// planes for True Color, one bit per pixel for Photo and B/W, else a byte.
DWORD RawLineBytes(const ScanParameters& p, BYTE modeCode);

// The total announced with kSetTransferSize: raw line bytes x raw lines.
DWORD RawTransferSize(const ScanParameters& p, BYTE modeCode);

// Whether the device's parameters can be read safely: raw pixels >= image
// pixels > 0, raw lines >= image lines > 0, and one raw line fits a single
// data read (at most 65535 bytes).
bool ScanParametersUsable(const ScanParameters& p, BYTE modeCode);
