// Reading and writing the prescan file.
#include "prescan_file.h"

#include <algorithm>
#include <string>

#include "temp_path.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

// The name is appended as it is, so the temp path has to end with its separator.
std::string PrescanPath(const char* name) { return MakeTempPath() + name; }

// Low byte first: the bytes 0x2C, 0x01 give 0x012C, which is 300.
WORD Word(const BYTE* b) { return static_cast<WORD>(b[0] | b[1] << 8); }
void PutWord(BYTE* b, WORD v) {
  b[0] = static_cast<BYTE>(v);
  b[1] = static_cast<BYTE>(v >> 8);
}

unsigned long long FileSize(HANDLE file) {
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  return static_cast<unsigned long long>(high) << 32 | low;
}

}  // namespace

const char* PrescanErrorText(PrescanError error) {
  switch (error) {
    case PrescanError::kNone: return "no error";
    case PrescanError::kMissing: return "no prescan file";
    case PrescanError::kRefused: return "the prescan file is not a readable regular file";
    case PrescanError::kShortHeader: return "the prescan file is shorter than its header";
    case PrescanError::kBadLines: return "the prescan file holds no lines";
    case PrescanError::kBadPixels: return "the prescan file's pixels per line are out of range";
    case PrescanError::kBadKind: return "the prescan file is of an unknown kind";
    case PrescanError::kBadLength: return "the prescan file's covered length is out of range";
    case PrescanError::kWrongSize: return "the prescan file's size does not match its header";
    case PrescanError::kReadFailed: return "the prescan file could not be read";
  }
  return "unknown error";
}

// Seven bytes are laid out one by one, so struct padding plays no part: lines at 0, pixels at 2,
// kind at 4, length at 5. Values are not checked here; Begin does that by decoding the result.
void EncodePrescanHeader(const PrescanHeader& header, BYTE out[kPrescanHeaderSize]) {
  PutWord(out, header.lines);
  PutWord(out + 2, header.pixels);
  out[4] = header.kind;
  PutWord(out + 5, header.length);
}

// `size` is the number of bytes really read, so a cut-off file is caught before a field is
// touched. `out` is written only when every check has passed; after an error it still holds its
// old value.
PrescanError DecodePrescanHeader(const BYTE* data, size_t size, PrescanHeader& out) {
  if (!data || size < kPrescanHeaderSize) return PrescanError::kShortHeader;
  PrescanHeader h;
  h.lines = Word(data);
  h.pixels = Word(data + 2);
  h.kind = data[4];
  h.length = Word(data + 5);
  if (h.lines == 0) return PrescanError::kBadLines;
  if (h.pixels == 0 || h.pixels > kPrescanMaxPixels) return PrescanError::kBadPixels;
  if (h.kind != kPrescanKindRgb) return PrescanError::kBadKind;
  if (h.length == 0 || h.length > kPrescanBedLength) return PrescanError::kBadLength;
  out = h;
  return PrescanError::kNone;
}

PrescanReader::~PrescanReader() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

PrescanError PrescanReader::Open() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  // Cleared before anything can fail, so a failed Open leaves no lines to read from an earlier
  // file.
  linesLeft_ = 0;
  // The platform's open never follows a link at the name and takes only
  // regular files. A new prescan may replace the file meanwhile; this
  // reader keeps the one it opened.
  file_ = CreateFileA(PrescanPath(kPrescanFileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    const DWORD why = GetLastError();
    return error_ = why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? PrescanError::kMissing
                                                                               : PrescanError::kRefused;
  }
  BYTE bytes[kPrescanHeaderSize];
  DWORD got = 0;
  // Reaching the end of the file early is not a read failure: the call succeeds with a smaller
  // `got`, and the decoder answers kShortHeader.
  if (!ReadFile(file_, bytes, sizeof bytes, &got, nullptr)) return error_ = PrescanError::kReadFailed;
  PrescanHeader header;
  error_ = DecodePrescanHeader(bytes, got, header);
  if (error_ != PrescanError::kNone) return error_;
  // The size must match exactly, so both a cut-off file and one with extra bytes are refused. The
  // file position now stands just after the header, where ReadLines goes on.
  if (FileSize(file_) != PrescanFileSize(header)) return error_ = PrescanError::kWrongSize;
  header_ = header;
  linesLeft_ = header.lines;
  return error_;
}

size_t PrescanReader::ReadLines(BYTE* buffer, size_t size, size_t count) {
  if (error_ != PrescanError::kNone || !buffer) return 0;
  const DWORD lineBytes = PrescanLineBytes(header_);
  // At most 1 GB a call, so the byte count fits a read.
  const size_t n = std::min({count, linesLeft_, size / lineBytes, static_cast<size_t>((1u << 30) / lineBytes)});
  if (n == 0) return 0;
  const DWORD want = static_cast<DWORD>(n * lineBytes);
  DWORD got = 0;
  if (!ReadFile(file_, buffer, want, &got, nullptr) || got != want) {
    // The file changed since it was checked: keep only the whole lines.
    error_ = PrescanError::kReadFailed;
    linesLeft_ = 0;
    // If 700 of those 900 bytes came, the answer is 2 lines. The error set above makes later calls
    // answer 0 until the file is opened again.
    return got / lineBytes;
  }
  linesLeft_ -= n;
  return n;
}

BYTE PrescanKind() {
  PrescanReader reader;
  // A file of fewer than three lines counts as no prescan, even when its header and size are
  // valid.
  if (reader.Open() != PrescanError::kNone || reader.Header().lines < 3) return kPrescanKindNone;
  return reader.Header().kind;
}

void DeletePrescanFile() { DeleteFileA(PrescanPath(kPrescanFileName).c_str()); }

// Closing does not publish. The work file stays on disk until the next Begin deletes it.
PrescanWriter::~PrescanWriter() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool PrescanWriter::Begin(const PrescanHeader& header) {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  BYTE bytes[kPrescanHeaderSize];
  EncodePrescanHeader(header, bytes);
  PrescanHeader checked;
  // The header is decoded again with the reader's own checks, so one that Open would refuse is
  // never written, and an existing work file is left alone.
  if (DecodePrescanHeader(bytes, sizeof bytes, checked) != PrescanError::kNone) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Removing what has the name (a link is removed, not followed) and
  // creating exclusively: only a new file of this process is written.
  const std::string path = PrescanPath(kPrescanWorkName);
  DeleteFileA(path.c_str());
  file_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return false;
  header_ = header;
  DWORD written = 0;
  if (WriteFile(file_, bytes, sizeof bytes, &written, nullptr) && written == sizeof bytes) return true;
  // Kept aside because CloseHandle may change the last error, which the caller is to see from the
  // write.
  const DWORD error = GetLastError();
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  SetLastError(error);
  return false;
}

bool PrescanWriter::WriteLines(const BYTE* lines, size_t bytes) {
  // A block has to be whole lines, and its size has to fit the 32-bit count of WriteFile, or the
  // cast below would cut it. Zero bytes pass.
  if (file_ == INVALID_HANDLE_VALUE || !lines || bytes % PrescanLineBytes(header_) != 0 || bytes > 0xFFFFFFFFu) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  DWORD written = 0;
  return WriteFile(file_, lines, static_cast<DWORD>(bytes), &written, nullptr) && written == bytes;
}

// The handle is given up whatever the outcome, so a second call fails with ERROR_INVALID_HANDLE
// until Begin succeeds again.
bool PrescanWriter::Publish() {
  if (file_ == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // Measured while the file is still open. A scan that delivered too few or too many bytes fails
  // here, before the published file is touched.
  const bool whole = FileSize(file_) == PrescanFileSize(header_);
  // The file was opened without sharing, so it must be closed before CopyFileA below can open it
  // by name.
  const bool closed = CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  if (!whole) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  if (!closed) return false;
  const std::string work = PrescanPath(kPrescanWorkName);
  // FALSE lets the copy overwrite a file that already has the temporary name.
  return ReplaceTempFile(kPrescanFileName,
                         [&](const char* temporary) { return CopyFileA(work.c_str(), temporary, FALSE) != 0; });
}
