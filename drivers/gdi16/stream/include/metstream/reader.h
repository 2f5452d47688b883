// Reading a record stream back: splitting it into records, checking its
// framing, and describing each record in words. The dump tool tool, the
// tests of the driver and the renderer read streams through this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "metstream/records.h"

namespace metstream {

// One record as it lies in the stream.
struct Record {
  size_t offset = 0;  // from the start of the stream
  uint16_t type = 0;  // continuation bit included
  uint16_t subtype = 0;
  uint32_t length = 0;
  const uint8_t* bytes = nullptr;  // the whole record, header included

  uint16_t baseType() const { return type & uint16_t(~kContinued); }
  bool continued() const { return (type & kContinued) != 0; }
  bool magic() const { return IsMagicRecord(bytes, length); }
  // The payload behind the header.
  const uint8_t* payload() const { return bytes + kHeaderSize; }
  size_t payloadSize() const { return length - kHeaderSize; }
};

// A record as the layout T of its type: the bytes it holds of it, the rest
// zero (a short record reads no further than its own length).
template <class T>
T RecordAs(const Record& r) {
  T value{};
  std::memcpy(&value, r.bytes, sizeof(T) < r.length ? sizeof(T) : r.length);
  return value;
}

struct Problem {
  size_t offset;  // of the record (or of the stream's end)
  std::string text;
};

enum class StreamKind {
  kJob,        // begins with the magic record
  kRecording,  // a cover-page or redirected recording: page size ... end
  kUnknown,
};

struct Stream {
  StreamKind kind = StreamKind::kUnknown;
  std::vector<Record> records;
  std::vector<Problem> problems;
  size_t pages = 0;       // page headers (jobs) or page size records (recordings)
  bool ended = false;     // the job end (jobs) or end record (recordings) was seen
  size_t framedBytes = 0; // bytes covered by whole records
};

// Splits `data` into records and checks the framing:
//  - every length is at least 8 and lies inside the data;
//  - known types have the subtypes and sizes their layouts give (fixed
//    sizes, and the counts inside the variable records);
//  - a job begins with the magic record and the job header, keeps drawing
//    inside pages (page header to page end) or embedded recordings (page
//    size to end record), and ends with the job end record, after which
//    nothing follows;
//  - a continued bitmap piece is followed by a bitmap continuation;
//  - the drawing records hold what their fields allow (point-list pieces,
//    flags and bounds, rectangles inside their bounds, pen style codes,
//    fill modes, raster operations), and every object they name is
//    written before, in the same page or embedded recording (bitmaps:
//    anywhere before in the job), and defined only once there.
// The records found are kept even when problems were found.
Stream ParseStream(const uint8_t* data, size_t size);

// The contents of the drawing records with lists, read no further than the
// record's own bytes (a list that runs past them ends there).
struct Piece {
  uint16_t flags = 0;  // kPiece...
  uint16_t extra = 0;
  std::vector<std::pair<int32_t, int32_t>> points;
};
std::vector<Piece> PointListPieces(const Record& record);
// Left, top, right, bottom of each rectangle of a MetClipRects.
std::vector<std::array<int32_t, 4>> ClipRectList(const Record& record);
std::vector<MetClipPathLevel> ClipPathLevels(const Record& record);

// The checks ParseStream makes of one record by itself: a known type, its
// subtype, the size its layout and the counts inside it give, and its
// contents. Problems are added to `problems`; the order of records and
// what they name are not looked at.
void CheckRecordLayout(const Record& record, std::vector<Problem>& problems);

// One line describing a record: offset, type name and number, subtype,
// length, and its decoded fields ("MetPageHeader flags=0x1 phys=2480x3508 ...").
std::string DescribeRecord(const Record& record);

// The byte ranges of the spool job's pages ([start, end)), as the spooler
// marked them, checked against the stream: there is one range per page of
// the stream, and each range begins at a page's first record and ends right
// after its last (page end or end record).
void CheckPageRanges(const Stream& stream, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                     std::vector<Problem>& problems);

}  // namespace metstream
