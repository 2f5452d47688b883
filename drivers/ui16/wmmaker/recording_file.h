// The maker's output: a recording of the record stream (no magic record):
// the page size record, the picture's bitmap record, one transfer that puts
// it on the page with the paper left as it is (source AND destination), and
// the end record. The printer driver embeds it into jobs (CopyRecordFile),
// giving the page size record the watermark's overlay id.
#pragma once

#include <string>

#include "watermark_art.h"

namespace wmmaker {

// The bitmap id of a recording: chosen from the file's name, in a range the
// printer driver's own bitmaps do not use, so that two watermarks of one
// job keep apart.
uint32_t RecordingBitmapId(const std::string& windowsPath);

// Writes the recording (through the platform's files, a Windows path).
bool WriteRecording(const std::string& windowsPath, const Art& art, int resolution, std::string* why);

}  // namespace wmmaker
