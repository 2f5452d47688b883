// The image of a final scan turned into what a transfer hands out: a
// packed bitmap in memory, a BMP file or a TIFF file. Each reads the image
// stream (image_stream.h) from its first line to its last, then shows the
// writing phase's progress.
#pragma once

#include <string>

#include "scan_session.h"
#include "twain_types.h"

// A block (the application frees it with free()) holding the header, the
// palette and the rows of the image.
ScanResult BuildNativeDib(TW_HANDLE& out);

// The file at the application's path; nothing is left there unless kDone.
ScanResult WriteBmpFile(const std::string& path);
// Uncompressed TIFF through libtiff, whose messages go to the source's
// trace.
ScanResult WriteTiffFile(const std::string& path);
