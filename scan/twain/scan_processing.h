// From the device to an image file (the prescan's): the raw image is read
// and processed (processed_lines.h) and its image lines are written block
// by block. A final scan's transfers read the processed lines from the
// image stream instead (image_stream.h).
#pragma once

#include <string>

#include "raw_scan.h"
#include "scan_session.h"

// Scans with the window set and writes the image into the session's image
// file from `dataOffset` on (the prescan's header comes before it).
ScanResult ScanToFile(int kind, DWORD dataOffset);

// "Transferring" and the scan type: the caption of processing progress.
std::string ProcessingCaption();

// The image part of a raw (or turned) line: `bytes` bytes from pixel
// `offset` on (bit `offset` for 1-bit lines, which are shifted into
// place), zero past the line's `lineBytes`.
void PackLine(const BYTE* line, DWORD lineBytes, DWORD bits, DWORD offset, BYTE* out, DWORD bytes);
