// The prescan file "HX3VTR.TMP" of the temporary directory and its working
// file "~PELMAR.TMP".
//
// Layout (little-endian): lines (u16), pixels per line P (u16), kind (u8,
// 0 for the RGB prescan), the bed length covered in hundredths of an inch
// (u16), then the lines from the top of the bed, each P pixels of red,
// green and blue bytes. The file is read back only when every header field
// lies in its range and the file holds exactly the lines the header gives.
#pragma once

#include <cstddef>

#include "win/types.h"

constexpr const char* kPrescanFileName = "HX3VTR.TMP";
constexpr const char* kPrescanWorkName = "~PELMAR.TMP";
constexpr size_t kPrescanHeaderSize = 7;
constexpr BYTE kPrescanKindRgb = 0;
constexpr BYTE kPrescanKindNone = 2;  // what the dialogs take when no prescan is usable
// A line must fit one 16-bit read: 3 P <= 65535.
constexpr WORD kPrescanMaxPixels = 21845;
constexpr WORD kPrescanBedLength = 1400;

struct PrescanHeader {
  WORD lines = 0;
  WORD pixels = 0;  // per line
  BYTE kind = kPrescanKindRgb;
  WORD length = kPrescanBedLength;
};

enum class PrescanError {
  kNone,
  kMissing,       // no file
  kRefused,       // not a regular file (a link, a folder, a device) or not readable
  kShortHeader,   // fewer than 7 bytes
  kBadLines,      // line count 0
  kBadPixels,     // pixel count 0 or above kPrescanMaxPixels
  kBadKind,       // a kind other than the RGB prescan
  kBadLength,     // covered length 0 or beyond the bed
  kWrongSize,     // the file holds more or fewer bytes than the header gives
  kReadFailed,    // a read failed or came short after the checks
};
const char* PrescanErrorText(PrescanError error);

// The header's bytes and their check; `size` is the number of bytes given.
void EncodePrescanHeader(const PrescanHeader& header, BYTE out[kPrescanHeaderSize]);
PrescanError DecodePrescanHeader(const BYTE* data, size_t size, PrescanHeader& out);
// Bytes of one line and of the whole file the header describes.
inline DWORD PrescanLineBytes(const PrescanHeader& h) { return 3u * h.pixels; }
inline unsigned long long PrescanFileSize(const PrescanHeader& h) {
  return kPrescanHeaderSize + static_cast<unsigned long long>(h.lines) * PrescanLineBytes(h);
}

// Reads "HX3VTR.TMP" line by line after checking it whole.
class PrescanReader {
 public:
  PrescanReader() = default;
  PrescanReader(const PrescanReader&) = delete;
  PrescanReader& operator=(const PrescanReader&) = delete;
  ~PrescanReader();

  // Opens the file (a symbolic link at the name is refused, not followed)
  // and checks the header and the file's size.
  PrescanError Open();
  const PrescanHeader& Header() const { return header_; }
  // The first error met, kNone while all is well.
  PrescanError Error() const { return error_; }

  // Reads up to `count` of the lines not read yet into `buffer`, as many
  // whole lines as `size` bytes hold; answers the lines read (0 at the end,
  // before a successful Open and after an error).
  size_t ReadLines(BYTE* buffer, size_t size, size_t count);

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  PrescanHeader header_;
  size_t linesLeft_ = 0;
  PrescanError error_ = PrescanError::kMissing;
};

// The kind of the prescan file for the settings dialogs: the header's kind
// when the file is whole and holds at least three lines, else
// kPrescanKindNone.
BYTE PrescanKind();

// Removes the prescan file (a link at the name is removed, not its target).
void DeletePrescanFile();

// Writes a prescan: the working file gets the header and then the lines,
// and Publish copies it over the prescan file.
class PrescanWriter {
 public:
  PrescanWriter() = default;
  PrescanWriter(const PrescanWriter&) = delete;
  PrescanWriter& operator=(const PrescanWriter&) = delete;
  ~PrescanWriter();  // closes the working file; the prescan file is unchanged

  // Creates the working file anew (an old file, or a link, at its name is
  // removed first, never written through) and writes the header. False,
  // with the last error set, when the header is out of range or the file
  // cannot be made.
  bool Begin(const PrescanHeader& header);
  // The working file after the header, for a scan that writes the lines.
  HANDLE File() const { return file_; }
  // Appends lines (`bytes` a multiple of the line size).
  bool WriteLines(const BYTE* lines, size_t bytes);
  // Closes the working file and, when it holds exactly the header's lines,
  // replaces the prescan file by a copy of it (through a new file renamed
  // over the name). False, the prescan file as it was, otherwise.
  bool Publish();

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  PrescanHeader header_;
};
