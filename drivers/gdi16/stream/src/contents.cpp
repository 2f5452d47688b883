// The contents of the drawing records: the lists they hold and what their
// fields may be.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "checks.h"

namespace metstream {

// Decodes the lists inside point-list, clip-rectangle and clip-path records, and checks one
// drawing record at a time for field values its type allows. The three list readers copy entries
// out of the record's bytes and stop at whichever comes first, the stated count or the record's
// length. CheckContents picks the checks by record type and runs them through a Checker, which
// ties the record to the caller's problem list; findings pass through AddProblemV, which adds the
// record's offset and type name. No state outlasts a call, and a finding does not stop the checks
// that follow it.
std::vector<Piece> PointListPieces(const Record& r) {
  std::vector<Piece> pieces;
  const MetPointList list = RecordAs<MetPointList>(r);
  uint64_t at = kPointListFixed;
  // The 64-bit position keeps these sums from wrapping, and a stated piece count larger than the
  // record can hold ends the loop at the record's end.
  for (uint32_t i = 0; i < list.pieces && at + sizeof(MetPieceHeader) <= r.length; ++i) {
    MetPieceHeader head;
    std::memcpy(&head, r.bytes + at, sizeof head);
    at += sizeof head;
    Piece piece{head.flags, head.extra, {}};
    // Points are 8 bytes each, so the resize below is limited by the bytes present, not by the
    // stated count. With 20 bytes left and a count of 5, two points are read.
    const uint64_t fit = (r.length - at) / 8;
    const uint64_t count = head.count < fit ? head.count : fit;
    piece.points.resize(size_t(count));
    for (auto& p : piece.points) {
      std::memcpy(&p.first, r.bytes + at, 4);
      std::memcpy(&p.second, r.bytes + at + 4, 4);
      at += 8;
    }
    pieces.push_back(std::move(piece));
    // A piece cut short used up the room for whole points, so what follows cannot be read as
    // another piece header. The shortened piece itself is kept.
    if (count < head.count) break;
  }
  return pieces;
}

std::vector<std::array<int32_t, 4>> ClipRectList(const Record& r) {
  std::vector<std::array<int32_t, 4>> rects;
  const uint64_t count = RecordAs<MetClipRects>(r).count;
  // An entry is read only when its last byte lies inside the record: with length 72 and count 3,
  // entries ending at 48 and 64 are read, and the one ending at 80 is not. The 64-bit count keeps
  // the product from wrapping.
  for (uint64_t i = 0; i < count && kClipRectsFixed + 16 * (i + 1) <= r.length; ++i) {
    std::array<int32_t, 4> rect;
    std::memcpy(rect.data(), r.bytes + kClipRectsFixed + 16 * i, 16);
    rects.push_back(rect);
  }
  return rects;
}

std::vector<MetClipPathLevel> ClipPathLevels(const Record& r) {
  std::vector<MetClipPathLevel> levels;
  const uint64_t count = RecordAs<MetClipPath>(r).levels;
  // Same bound as for the rectangles, with 8-byte levels behind a 20-byte fixed part.
  for (uint64_t i = 0; i < count && kClipPathFixed + 8 * (i + 1) <= r.length; ++i) {
    MetClipPathLevel level;
    std::memcpy(&level, r.bytes + kClipPathFixed + 8 * i, sizeof level);
    levels.push_back(level);
  }
  return levels;
}

namespace detail {
namespace {

// Gathers the tests that several record types share. It holds references only, so it must not
// outlive the record or the problem list.
class Checker {
 public:
  Checker(const Record& r, std::vector<Problem>& problems) : r_(r), problems_(problems) {}

  // The format string is argument 2 for the attribute because the implicit this counts as argument
  // 1.
  __attribute__((format(printf, 2, 3))) void Add(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AddProblemV(problems_, r_, format, args);
    va_end(args);
  }

  // The raw operation (a binary raster operation code, 1 to 16) in both
  // bytes where the record has two.
  void Rop(uint8_t rop, int rop2 = -1) {
    // The default of -1 stands for a record with a single operation byte; a real second byte is 0
    // to 255 and so is always compared.
    if (rop < 1 || rop > 16) Add("has the raw operation %u (1 to 16 expected)", rop);
    if (rop2 >= 0 && rop2 != rop) Add("has two raw operations, %u and %d", rop, rop2);
  }
  void Rect(const int32_t (&rect)[4]) {
    // Equal edges count as empty here, whereas CheckClipRects accepts them.
    if (rect[0] >= rect[2] || rect[1] >= rect[3])
      Add("rectangle %d,%d,%d,%d is empty", rect[0], rect[1], rect[2], rect[3]);
  }
  void Draws(uint32_t pen, uint32_t brush) {
    if (pen == 0 && brush == 0) Add("names neither a pen nor a brush: it draws nothing");
  }
  void Zero(uint64_t value, const char* what) {
    if (value != 0) Add("has %s 0x%llX (0 expected)", what, static_cast<unsigned long long>(value));
  }

 private:
  const Record& r_;
  std::vector<Problem>& problems_;
};

// The styled and inside-frame codes must match exactly, so a cap or join bit added to them is
// refused. Only the geometric pen may carry those bits.
bool ValidPenStyle(uint32_t style) {
  switch (style) {
    case kPenDash:
    case kPenDot:
    case kPenDashDot:
    case kPenDashDotDot:
    case kPenInsideFrame: return true;
    default: break;
  }
  const uint32_t caps = style & (kPenCapRound | kPenCapSquare | kPenCapFlat);
  const uint32_t joins = style & (kPenJoinBevel | kPenJoinMiter | kPenJoinRound);
  // Clearing the lowest set bit leaves zero when at most one bit was set. Style 0x2010081 passes
  // with one cap and one join; 0x30081 fails, since its caps 0x30000 leave 0x20000.
  const bool oneCap = (caps & (caps - 1)) == 0, oneJoin = (joins & (joins - 1)) == 0;
  return (style & ~(caps | joins)) == kPenGeometric && oneCap && oneJoin;
}

void CheckPointList(const Record& r, Checker& c) {
  const MetPointList list = RecordAs<MetPointList>(r);
  if (list.id == 0) c.Add("has no id");
  const std::vector<Piece> pieces = PointListPieces(r);
  if (pieces.empty()) c.Add("holds no pieces");
  // The extremes start reversed, so they stay reversed when no point is read. 64 bits let the
  // largest 32-bit coordinate plus one be computed without overflow.
  int64_t minX = std::numeric_limits<int64_t>::max(), minY = minX, maxX = std::numeric_limits<int64_t>::min(),
          maxY = maxX;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const size_t n = p.points.size();
    if (n == 0) c.Add("piece %zu holds no points", i);
    if (p.flags & ~(kPieceNewFigure | kPieceEndFigure | kPieceBezier)) c.Add("piece %zu has flags 0x%X", i, p.flags);
    if (p.extra != 0) c.Add("piece %zu has extra flags 0x%X", i, p.extra);
    // Valid counts are 4, 7, 10 and so on. The separate test for n < 4 catches a lone point, which
    // the remainder test would let through.
    if ((p.flags & kPieceBezier) && (n < 4 || (n - 1) % 3 != 0))
      c.Add("Bezier piece %zu holds %zu points (1 + 3k expected)", i, n);
    for (const auto& [x, y] : p.points) {
      minX = std::min<int64_t>(minX, x);
      minY = std::min<int64_t>(minY, y);
      maxX = std::max<int64_t>(maxX, x);
      maxY = std::max<int64_t>(maxY, y);
    }
  }
  // Skipped when there were no points. The right and bottom bounds are exclusive: points (10,20)
  // and (30,5) need the bounds 10,5,31,21.
  if (minX <= maxX && (list.bounds[0] != minX || list.bounds[1] != minY || list.bounds[2] != maxX + 1 ||
                       list.bounds[3] != maxY + 1))
    c.Add("bounds %d,%d,%d,%d are not those of its points (%lld,%lld,%lld,%lld)", list.bounds[0], list.bounds[1],
          list.bounds[2], list.bounds[3], static_cast<long long>(minX), static_cast<long long>(minY),
          static_cast<long long>(maxX + 1), static_cast<long long>(maxY + 1));
}

void CheckClipRects(const Record& r, Checker& c) {
  const MetClipRects clip = RecordAs<MetClipRects>(r);
  if (clip.id == 0) c.Add("has no id");
  const auto rects = ClipRectList(r);
  for (size_t i = 0; i < rects.size(); ++i) {
    const auto& q = rects[i];
    if (q[0] > q[2] || q[1] > q[3] || q[0] < clip.bounds[0] || q[1] < clip.bounds[1] || q[2] > clip.bounds[2] ||
        q[3] > clip.bounds[3]) {
      c.Add("rectangle %zu (%d,%d,%d,%d) is reversed or outside the bounds", i, q[0], q[1], q[2], q[3]);
      // One report per record is enough here, so a long list with wrong bounds does not flood the
      // problem list.
      break;
    }
  }
}

void CheckClipPath(const Record& r, Checker& c) {
  const MetClipPath path = RecordAs<MetClipPath>(r);
  if (path.id == 0) c.Add("has no id");
  if (path.levels == 0) c.Add("has no level");
  for (const MetClipPathLevel& level : ClipPathLevels(r)) {
    if (level.fillMode != kFillAlternate && level.fillMode != kFillWinding) c.Add("level has fill mode %u", level.fillMode);
    if (level.action != kClipPathInclusive && level.action != kClipPathExclusive)
      c.Add("level has action %u", level.action);
    c.Zero(level.zero, "a level's last word");
  }
}

}  // namespace

// The record's type must be in the type table, because RecordTypeName gives null for others and a
// string cannot be built from null.
void AddProblemV(std::vector<Problem>& problems, const Record& record, const char* format, va_list args) {
  char text[200];
  // Text beyond 199 characters is cut off, and the result is still terminated.
  std::vsnprintf(text, sizeof text, format, args);
  problems.push_back({record.offset, std::string(RecordTypeName(record.type)) + " " + text});
}

// Types without a case pass with nothing added. References are tested here only for their form,
// such as being nonzero or having the colour bit; whether the named object exists is left to
// CheckReferences.
void CheckContents(const Record& r, std::vector<Problem>& problems) {
  Checker c(r, problems);
  switch (r.baseType()) {
    case kMetPointList: CheckPointList(r, c); break;
    case kMetClipRects: CheckClipRects(r, c); break;
    case kMetClipPath: CheckClipPath(r, c); break;
    case kMetPen: {
      const auto p = RecordAs<MetPen>(r);
      // A reference of 0 means none and one with the top bit means a colour, so a pen with such an
      // id could never be named. The brush serial below follows the same rule.
      if (p.id == 0 || (p.id & kDirectColour)) c.Add("has the id 0x%X", p.id);
      if (!ValidPenStyle(p.style)) c.Add("has the style code 0x%X", p.style);
      if (p.width < 0) c.Add("has the width %d", p.width);
      if (!(p.colour & kDirectColour)) c.Add("colour 0x%X lacks its top bit", p.colour);
      c.Zero(p.reserved, "a last field");
      break;
    }
    case kMetBrushPattern: {
      const auto b = RecordAs<MetBrushPattern>(r);
      if (b.serial == 0 || (b.serial & kDirectColour)) c.Add("has the serial 0x%X", b.serial);
      if (!(b.bitmap & kBitmapIdPattern)) c.Add("names bitmap 0x%X, which is no pattern's", b.bitmap);
      break;
    }
    case kMetLine: {
      const auto l = RecordAs<MetLine>(r);
      if (l.pen == 0) c.Add("names no pen: it draws nothing");
      c.Rop(l.rop);
      // The padding bytes are joined, first byte lowest, so that they give one report: bytes 1, 0,
      // 2 show as 0x20001.
      c.Zero(uint64_t(l.reserved[0]) | uint64_t(l.reserved[1]) << 8 | uint64_t(l.reserved[2]) << 16, "padding");
      break;
    }
    case kMetPolyOutput: {
      const auto p = RecordAs<MetPolyOutput>(r);
      if (p.pointList == 0) c.Add("names no point list");
      c.Draws(p.pen, p.brush);
      c.Rop(p.rop, p.rop2);
      if (p.fillMode > kFillWinding) c.Add("has the fill mode %u", p.fillMode);
      c.Zero(p.reserved, "padding");
      break;
    }
    case kMetFillRect: {
      const auto f = RecordAs<MetFillRect>(r);
      c.Rect(f.rect);
      c.Draws(f.pen, f.brush);
      c.Rop(f.rop, f.rop2);
      c.Zero(uint64_t(f.reserved[0]) | uint64_t(f.reserved[1]) << 8, "padding");
      break;
    }
    case kMetSolidRect: {
      const auto f = RecordAs<MetSolidRect>(r);
      c.Rect(f.rect);
      // Only a direct colour is accepted, so a pattern brush's serial is reported.
      if (!(f.brush & kDirectColour)) c.Add("brush 0x%X is no colour", f.brush);
      break;
    }
    case kMetText: {
      // A run without characters draws nothing, whatever its fields say.
      const auto t = RecordAs<MetText>(r);
      if (t.count == 0) break;
      // Exactly one of the two flags must be set; 0 and 5 are both reported.
      if (t.flags != kTextWideCodes && t.flags != kTextFaceName) c.Add("has the flags 0x%X (1 or 4 expected)", t.flags);
      if (t.font == 0) c.Add("names no font or glyph set");
      // Only reversed bounds are reported; zero width or height is accepted.
      if (t.bounds[0] > t.bounds[2] || t.bounds[1] > t.bounds[3])
        c.Add("has the bounds %d,%d,%d,%d", t.bounds[0], t.bounds[1], t.bounds[2], t.bounds[3]);
      c.Rop(t.rop, t.rop2);
      break;
    }
    case kMetGlyphSet: {
      const auto g = RecordAs<MetGlyphSet>(r);
      if (g.id == 0) c.Add("has no id");
      if (g.kind != 0 && g.kind != 4 && g.kind != 8 && g.kind != 16) c.Add("has the glyph kind %u", g.kind);
      break;
    }
    case kMetFont: {
      const auto f = RecordAs<MetFont>(r);
      if (f.id == 0) c.Add("has no id");
      // The search stays within the 32-byte field, so a name that fills all of it is reported.
      if (!std::memchr(f.face, 0, sizeof f.face)) c.Add("has a face name without its terminating zero");
      if (f.height > 0) c.Add("has the height %d (the cell height is negative)", f.height);
      break;
    }
    case kMetGlyph: {
      const auto g = RecordAs<MetGlyph>(r);
      if (g.glyphSet == 0) c.Add("names no glyph set");
      if (g.code > 0xFFFF) c.Add("has the code 0x%X (16 bits expected)", g.code);
      break;
    }
    default: break;
  }
}

}  // namespace detail
}  // namespace metstream
