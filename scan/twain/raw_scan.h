// Reading the raw image from the device. The application's thread reads
// lines into a ring of eight 128 KB buffers while a writer thread copies
// the filled ones into the raw file "XXZRBXX0.tmp", mapped into memory.
// Each buffer belongs to one side at a time, handed over by its pair of
// events; every wait is bounded and notices when the other side has
// stopped, and the writer is joined before the reading returns.
#pragma once

#include "scan_session.h"

// The kinds of scan.
constexpr int kScanFinal = 0;
constexpr int kScanPrescan = 1;

// Reads all raw lines of the geometry into the raw file. kDone leaves the
// file open and mapped, positioned at its start.
ScanResult ReadScanLines(int kind);

// Reads `count` raw lines of the geometry from the device into `buffer`
// (device reads below 64 KB each, a status check every 50 reads); false,
// with "Read Data Error" shown for a failed read, when they cannot all be
// had.
bool ReadLines(BYTE* buffer, DWORD count);

// Reads the next `size` bytes of the raw file; false unless all arrive.
bool ReadRawScan(BYTE* buffer, DWORD size);

// The next `size` bytes of the raw file where they lie in its view, valid
// until the file is deleted; null unless all are there.
const BYTE* RawScanLines(DWORD size);

// Closes and deletes the raw file when it is open: its name is gone at
// once, its pages are freed on a thread of its own.
void DeleteRawScan();

// Waits until the last raw file's pages are freed (bounded).
void FinishRawScanRelease();
