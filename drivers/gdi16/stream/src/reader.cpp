// Splitting a record stream into records and checking its framing.
#include <cstdio>
#include <cstring>
#include <map>

#include "checks.h"
#include "metstream/reader.h"

namespace metstream {
namespace {

// Splits a byte buffer into records and collects everything that is wrong with it as a list of
// problems. ParseStream first cuts the buffer by the length in each header, then takes the
// stream's kind from the first record and checks the records one by one: CheckLayout tests type
// and size, and JobFraming follows the order of pages and recordings. Fields are checked further
// only when the layout was right. Checks that need the whole stream run last, and CheckPageRanges
// compares a finished stream with a table of page offsets.
std::string Format(const char* format, unsigned long a, unsigned long b = 0) {
  char text[160];
  // A format with a single conversion simply leaves b unused, which printf allows.
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The size a record of a known type must have, or 0 when any size from
// `minimum` on is right; false for a length below the minimum.
struct SizeRule {
  uint32_t minimum;
  uint32_t exact;  // 0: checked by the variable rule or not at all
};

// The name table decides what is known. A new type needs a name there before any of its other
// rules are reached.
bool KnownType(uint16_t t) { return RecordTypeName(t) != nullptr; }

uint16_t ExpectedSubtype(uint16_t t) {
  switch (t) {
    case kMetJobHeader: return kJobHeaderSubtype;
    case kMetJobEnd: return kJobEndSubtype;
    case kMetPageHeader: return kPageHeaderSubtype;
    case kMetPageEnd: return kPageEndSubtype;
    default: return 0;
  }
}

// Equal numbers mean a fixed size. A zero as the second leaves only the minimum here, and any
// further size test to VariableSize or PointListFits. Types not listed, such as raw data and
// bitmap pieces, need just a header.
SizeRule RuleOf(uint16_t t) {
  switch (t) {
    case kMetJobHeader: return {kJobHeaderFixed, 0};
    case kMetJobEnd: return {kJobEndFixed, 0};
    case kMetPageHeader: return {kPageHeaderFixed, 0};
    case kMetPageEnd: return {kPageEndSize, kPageEndSize};
    case kMetPageSize: return {kPageSizeSize, kPageSizeSize};
    case kMetEnd: return {kEndSize, kEndSize};
    case kMetOverlayRef: return {kOverlayRefSize, kOverlayRefSize};
    case kMetText: return {kTextFixed, 0};
    case kMetLine: return {kLineSize, kLineSize};
    case kMetPolyOutput: return {kPolyOutputSize, kPolyOutputSize};
    case kMetBitBlt: return {kBitBltSize, kBitBltSize};
    case kMetStretchBlt: return {kStretchBltSize, kStretchBltSize};
    case kMetFillRect: return {kFillRectSize, kFillRectSize};
    case kMetSolidRect: return {kSolidRectSize, kSolidRectSize};
    case kMetBrushPattern: return {kBrushPatternSize, kBrushPatternSize};
    case kMetPen: return {kPenSize, kPenSize};
    case kMetClipRects: return {kClipRectsFixed, 0};
    case kMetBitmap: return {kBitmapFixed, 0};
    case kMetPointList: return {kPointListFixed, 0};
    case kMetGlyphSet: return {kGlyphSetSize, kGlyphSetSize};
    case kMetFont: return {kFontSize, kFontSize};
    case kMetGlyph: return {kGlyphFixed, 0};
    case kMetClipPath: return {kClipPathFixed, 0};
    case kMetLabel: return {kLabelFixed, 0};
    default: return {kHeaderSize, 0};
  }
}

uint64_t RowBytes(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// The size the counts inside a variable record give, or 0 when the record
// carries no such count (or is a piece of a continued bitmap).
uint64_t VariableSize(const Record& r) {
  // Reads fields of the record, so the minimum size must have been checked before. The sums are
  // 64-bit, so a huge count gives a huge size and not a small one that happens to match.
  switch (r.baseType()) {
    case kMetJobEnd: return uint64_t(kJobEndFixed) + RecordAs<MetJobEnd>(r).dataSize;
    case kMetText: {
      const MetText t = RecordAs<MetText>(r);
      // Each character takes 8 bytes plus a code of one byte, or of two when wide: 5 characters
      // add 45 or 50 bytes.
      return kTextFixed + uint64_t(t.count) * ((t.flags & kTextWideCodes) ? 10 : 9);
    }
    case kMetClipRects: return kClipRectsFixed + 16 * uint64_t(RecordAs<MetClipRects>(r).count);
    case kMetClipPath: return kClipPathFixed + 8 * uint64_t(RecordAs<MetClipPath>(r).levels);
    case kMetGlyph: {
      const MetGlyph g = RecordAs<MetGlyph>(r);
      // No 32-bit length can equal this value, so a negative size is reported as a mismatch.
      // Returning 0 would skip the check.
      if (g.width < 0 || g.height < 0) return ~uint64_t(0);
      return kGlyphFixed + RowBytes(uint64_t(g.width), 1) * uint64_t(g.height);
    }
    case kMetBitmap: {
      // A continued bitmap holds only a part of its rows, so its own length says nothing about the
      // whole.
      if (r.continued()) return 0;
      const MetBitmap b = RecordAs<MetBitmap>(r);
      const uint64_t head = kBitmapFixed + 4 * uint64_t(b.paletteCount);
      // Only these kinds store plain rows. The size of the run-length kinds depends on their
      // content and is found out by decoding.
      if (b.kind == 0 || b.kind == 3 || b.kind == 4) {
        // The height is widened before it is negated, because the most negative 32-bit value
        // cannot be negated in 32 bits.
        const uint64_t rows = b.height < 0 ? uint64_t(-int64_t(b.height)) : uint64_t(b.height);
        return head + RowBytes(uint64_t(b.width < 0 ? 0 : b.width), b.bitsPerPixel) * rows;
      }
      return 0;
    }
    default: return 0;
  }
}

// Walks the pieces of a point list: false when they do not fill the record
// exactly.
bool PointListFits(const Record& r) {
  const MetPointList list = RecordAs<MetPointList>(r);
  uint64_t at = kPointListFixed;
  for (uint32_t i = 0; i < list.pieces; ++i) {
    // A piece is 8 bytes, with its point count in the second four, then 8 bytes a point. Pieces of
    // 3 and 1 points take 32 + 16 = 48 bytes. The 8 bytes must be there before the count is read.
    if (at + 8 > r.length) return false;
    uint32_t count;
    std::memcpy(&count, r.bytes + at + 4, 4);
    at += 8 + 8 * uint64_t(count);
    // Stopping here keeps the next piece from being read past the record, and also ends the loop
    // early when the number of pieces is nonsense.
    if (at > r.length) return false;
  }
  return at == r.length;
}

void CheckFraming(const Record& r, std::vector<Problem>& problems);

// The record's header and size; true when it is of a known type and its
// size is right, so that its fields can be read.
bool CheckLayout(const Record& r, std::vector<Problem>& problems) {
  // The list may already hold problems of earlier records, so success is judged by whether it
  // grew, not by whether it is empty.
  const size_t before = problems.size();
  CheckFraming(r, problems);
  return problems.size() == before && KnownType(r.baseType());
}

// The order counts: an unknown type or a wrong size ends the checks, because the steps after them
// read fields. A wrong subtype or continuation bit is only noted, and the size is still checked.
void CheckFraming(const Record& r, std::vector<Problem>& problems) {
  const uint16_t t = r.baseType();
  if (!KnownType(t)) {
    problems.push_back({r.offset, Format("unknown record type %lu", r.type)});
    return;
  }
  if (r.continued() && t != kMetBitmap && t != kMetBitmapMore)
    problems.push_back({r.offset, Format("continuation bit on record type %lu", t)});
  if (r.subtype != ExpectedSubtype(t))
    problems.push_back({r.offset, std::string(RecordTypeName(t)) +
                                      Format(" has subtype %lu, expected %lu", r.subtype, ExpectedSubtype(t))});
  const SizeRule rule = RuleOf(t);
  // The minimum comes first, as it guarantees the fixed fields that VariableSize and PointListFits
  // read.
  if (r.length < rule.minimum) {
    problems.push_back({r.offset, std::string(RecordTypeName(t)) +
                                      Format(" is %lu bytes, at least %lu expected", r.length, rule.minimum)});
    return;
  }
  if (rule.exact && r.length != rule.exact) {
    problems.push_back({r.offset, std::string(RecordTypeName(t)) +
                                      Format(" is %lu bytes, %lu expected", r.length, rule.exact)});
    return;
  }
  // Zero means that no count gives the size, so there is nothing to compare.
  const uint64_t expected = VariableSize(r);
  if (expected && expected != r.length)
    problems.push_back({r.offset, std::string(RecordTypeName(t)) +
                                      Format(" is %lu bytes, its counts give %lu", r.length, expected)});
  if (t == kMetPointList && !PointListFits(r))
    problems.push_back({r.offset, "MetPointList pieces do not fill the record"});
  // The name must end with a zero as the record's last byte; a zero further up is not enough.
  if (t == kMetLabel && r.bytes[r.length - 1] != 0)
    problems.push_back({r.offset, "MetLabel name is not terminated"});
}

// A known drawing record (the range has unassigned numbers, which are only
// reported as unknown).
bool IsDrawing(uint16_t t) { return t >= kMetText && t <= kMetClipPath && KnownType(t); }

// The order of a job's records.
class JobFraming {
 public:
  // Keeps a reference to the stream and writes its problems, page count and ended mark. The
  // stream's kind must be set before the first call of Next, since the rules depend on it.
  JobFraming(Stream& s) : s_(s) {}

  // Takes the records in stream order. index is the position in the whole stream: the magic record
  // is 0, so the job header belongs at 1.
  void Next(const Record& r, size_t index) {
    const uint16_t t = r.baseType();
    if (pendingPiece_ && t != kMetBitmapMore) Add(r, "a continued bitmap is not followed by its next piece");
    if (t == kMetBitmapMore && !pendingPiece_) Add(r, "MetBitmapMore without a continued bitmap before it");
    // Updated before the early return below, so Finish also notices a bitmap left open after the
    // end of the job.
    pendingPiece_ = (t == kMetBitmap || t == kMetBitmapMore) && r.continued();

    // Nothing leads out of this state, so each later record is reported once and not judged by the
    // page rules as well.
    if (where_ == kAfterEnd) {
      Add(r, "record after the end of the job");
      return;
    }
    if (index == 1 && s_.kind == StreamKind::kJob && t != kMetJobHeader)
      Add(r, "the magic record is not followed by the job header");
    switch (t) {
      case kMetJobHeader:
        if (index != 1 || s_.kind != StreamKind::kJob) Add(r, "job header out of place");
        break;
      case kMetPageHeader:
        if (where_ != kOutside) Add(r, where_ == kInPage ? "page header inside a page" : "page header inside a recording");
        // The state changes even when the record was out of place, so one missing page end does
        // not make the rest of the page look wrong.
        where_ = kInPage;
        ++s_.pages;
        break;
      case kMetPageEnd:
        if (where_ != kInPage) Add(r, "page end outside a page");
        where_ = kOutside;
        break;
      case kMetLabel:
        if (where_ != kOutside) Add(r, "label inside a page");
        break;
      case kMetPageSize:
        if (where_ != kOutside) Add(r, "page size record inside a page");
        where_ = kInRecording;
        // Only a recording counts its pages here. In a job the page headers are counted, and an
        // embedded recording adds no page.
        if (s_.kind == StreamKind::kRecording) ++s_.pages;
        break;
      case kMetEnd:
        if (where_ != kInRecording) Add(r, "end record outside a recording");
        where_ = kOutside;
        // In a recording this record closes the stream; in a job it only closes the embedded
        // recording, and more pages may follow.
        if (s_.kind == StreamKind::kRecording) End();
        break;
      case kMetJobEnd:
        if (s_.kind != StreamKind::kJob) Add(r, "job end in a recording");
        if (where_ == kInPage) Add(r, "the job ends inside a page");
        if (where_ == kInRecording) Add(r, "the job ends inside an embedded recording");
        // The job counts as ended even if a page was still open, so Finish does not report the
        // open page a second time.
        End();
        break;
      case kMetOverlayRef:
        if (where_ != kInPage) Add(r, "overlay reference outside a page");
        break;
      default:
        // Drawing needs an open page or recording. Other types that reach this point are accepted
        // anywhere.
        if ((IsDrawing(t) || t == kMetBitmapMore) && where_ == kOutside)
          Add(r, std::string(RecordTypeName(t)) + " outside a page");
        break;
    }
  }

  // Called once after the last record to report what is still open. endOffset is where the framed
  // records stop, as there is no record to blame. A job cut off inside a page gets two problems:
  // the open page and the missing job end.
  void Finish(size_t endOffset) {
    if (pendingPiece_) s_.problems.push_back({endOffset, "the stream ends inside a continued bitmap"});
    if (where_ == kInPage) s_.problems.push_back({endOffset, "the last page is not ended"});
    if (where_ == kInRecording) s_.problems.push_back({endOffset, "the recording has no end record"});
    if (!s_.ended && s_.kind == StreamKind::kJob) s_.problems.push_back({endOffset, "no job end record"});
  }

 private:
  enum Where { kOutside, kInPage, kInRecording, kAfterEnd };

  void Add(const Record& r, const std::string& text) { s_.problems.push_back({r.offset, text}); }
  void End() {
    s_.ended = true;
    where_ = kAfterEnd;
  }

  Stream& s_;
  Where where_ = kOutside;
  // True while the last record had its continuation bit set, so the very next one must be a
  // MetBitmapMore.
  bool pendingPiece_ = false;
};

}  // namespace

const char* RecordTypeName(uint16_t type) {
  // The continuation bit is masked out, so a continued bitmap has the same name as a whole one.
  // The result is a string literal that the caller must not free, or null for an unknown type.
  switch (type & uint16_t(~kContinued)) {
    case kMetJobHeader: return "MetJobHeader";
    case kMetJobEnd: return "MetJobEnd";
    case kMetPageHeader: return "MetPageHeader";
    case kMetPageEnd: return "MetPageEnd";
    case kMetPageSize: return "MetPageSize";
    case kMetEnd: return "MetEnd";
    case kMetOverlayRef: return "MetOverlayRef";
    case kMetText: return "MetText";
    case kMetLine: return "MetLine";
    case kMetPolyOutput: return "MetPolyOutput";
    case kMetBitBlt: return "MetBitBlt";
    case kMetStretchBlt: return "MetStretchBlt";
    case kMetFillRect: return "MetFillRect";
    case kMetSolidRect: return "MetSolidRect";
    case kMetBrushPattern: return "MetBrushPattern";
    case kMetPen: return "MetPen";
    case kMetClipRects: return "MetClipRects";
    case kMetBitmap: return "MetBitmap";
    case kMetPointList: return "MetPointList";
    case kMetGlyphSet: return "MetGlyphSet";
    case kMetFont: return "MetFont";
    case kMetGlyph: return "MetGlyph";
    case kMetClipPath: return "MetClipPath";
    case kMetLabel: return "MetLabel";
    case kMetRawData: return "MetRawData";
    case kMetBitmapMore: return "MetBitmapMore";
    default: return nullptr;
  }
}

// Checks a single record by itself. Order, references and pixel data need the stream and are left
// to ParseStream.
void CheckRecordLayout(const Record& record, std::vector<Problem>& problems) {
  if (CheckLayout(record, problems)) detail::CheckContents(record, problems);
}

bool IsMagicRecord(const uint8_t* bytes, size_t size) {
  // The size is tested before anything is read, so any buffer may be passed, even a null one.
  if (bytes == nullptr || size < kHeaderSize) return false;
  uint32_t length;
  std::memcpy(&length, bytes + 4, 4);
  // Both parts are needed: the four characters with another length are not a magic record, and
  // ParseStream reports them as a problem.
  return std::memcmp(bytes, kMagic, 4) == 0 && length == kHeaderSize;
}

// The records point into data and copy only their headers, so the buffer must outlive the returned
// stream. Problems are collected and not thrown; records cut before a framing error are still
// checked.
Stream ParseStream(const uint8_t* data, size_t size) {
  Stream s;
  size_t at = 0;
  while (at < size) {
    if (size - at < kHeaderSize) {
      s.problems.push_back({at, Format("%lu stray bytes at the end", size - at)});
      break;
    }
    Record r;
    r.offset = at;
    r.bytes = data + at;
    std::memcpy(&r.type, r.bytes, 2);
    std::memcpy(&r.subtype, r.bytes + 2, 2);
    std::memcpy(&r.length, r.bytes + 4, 4);
    // A length of 0 would keep the loop at the same place for ever. With no usable length the next
    // record cannot be found, so the cutting stops here.
    if (r.length < kHeaderSize) {
      s.problems.push_back({at, Format("record length %lu is below the header size", r.length)});
      break;
    }
    // Compared with the bytes left and not as at + length, a sum that could wrap where size_t has
    // 32 bits.
    if (r.length > size - at) {
      s.problems.push_back({at, Format("record of %lu bytes runs past the end (%lu left)", r.length, size - at)});
      break;
    }
    s.records.push_back(r);
    at += r.length;
  }
  // The end of the last whole record. It is less than size when the loop stopped at a bad header
  // or stray bytes.
  s.framedBytes = at <= size ? at : size;
  // If there was data but no record, the loop has already given the reason, so only an empty
  // buffer needs one here.
  if (s.records.empty()) {
    if (size == 0) s.problems.push_back({0, "empty stream"});
    return s;
  }

  const Record& first = s.records.front();
  // When no kind fits, it stays unknown and the order checks are skipped, as each record would
  // break rules that do not apply.
  if (first.magic()) s.kind = StreamKind::kJob;
  else if (first.type == kMetLabel || first.type == kMetPageSize) s.kind = StreamKind::kRecording;
  else s.problems.push_back({0, "neither a job (magic record) nor a recording (page size record) begins here"});

  JobFraming framing(s);
  for (size_t i = 0; i < s.records.size(); ++i) {
    const Record& r = s.records[i];
    // A magic record has no fields to check and is not passed to the order checks, but it still
    // takes up an index.
    if (r.magic()) {
      if (i != 0) s.problems.push_back({r.offset, "magic record out of place"});
      continue;
    }
    if (std::memcmp(r.bytes, kMagic, 4) == 0) {
      s.problems.push_back({r.offset, "magic characters with a length other than 8"});
      continue;
    }
    // The contents are read only when the layout was right. The order is followed in either case,
    // so a damaged page header still opens its page.
    if (CheckLayout(r, s.problems)) detail::CheckContents(r, s.problems);
    if (s.kind != StreamKind::kUnknown) framing.Next(r, i);
  }
  if (s.kind != StreamKind::kUnknown) framing.Finish(s.framedBytes);
  // These need the complete list: a reference names another record, and a bitmap may go on in the
  // records after it.
  detail::CheckReferences(s.records, s.problems);
  detail::CheckBitmaps(s, s.problems);
  return s;
}

// Each range is a pair of byte offsets, the end being the first byte after the page. The stream
// must have been parsed already, since its page count and records are used.
void CheckPageRanges(const Stream& stream, const std::vector<std::pair<uint64_t, uint64_t>>& ranges,
                     std::vector<Problem>& problems) {
  // Index the records by first byte and by the byte after the last: one at offset 8 with 100 bytes
  // is found under 8 in starts and under 108 in ends.
  std::map<uint64_t, const Record*> starts, ends;
  for (const Record& r : stream.records) {
    starts[r.offset] = &r;
    ends[r.offset + r.length] = &r;
  }
  // Each page of the stream is one spooler page: a page the table lacks is
  // lost to whatever prints the job page by page.
  if (ranges.size() != stream.pages)
    problems.push_back({0, Format("the spooler's page table lists %lu page(s), the stream holds %lu",
                                  static_cast<unsigned long>(ranges.size()), static_cast<unsigned long>(stream.pages))});
  uint64_t previousEnd = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const auto [begin, end] = ranges[i];
    const size_t page = i + 1;
    // A page may begin exactly where the one before ended, and a gap between pages is not reported
    // here.
    if (begin < previousEnd || end < begin)
      problems.push_back({size_t(begin), Format("spool page %lu overlaps the one before or is reversed", page)});
    previousEnd = end;
    const auto s = starts.find(begin);
    // An offset that falls inside a record is not in the map and is taken as type 0. A label may
    // open a page as well as a page header or a page size record.
    const uint16_t first = s == starts.end() ? 0 : s->second->baseType();
    if (first != kMetPageHeader && first != kMetPageSize && first != kMetLabel)
      problems.push_back({size_t(begin), Format("spool page %lu does not begin with a page record", page)});
    const auto e = ends.find(end);
    const uint16_t last = e == ends.end() ? 0 : e->second->baseType();
    if (last != kMetPageEnd && last != kMetEnd)
      problems.push_back({size_t(end), Format("spool page %lu does not end with a page end record", page)});
  }
}

}  // namespace metstream
