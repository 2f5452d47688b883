// One line of words per record: the header, then the decoded fields.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "metstream/reader.h"

namespace metstream {
namespace {

// Turns one record into a single line of readable text. DescribeRecord writes the offset, name,
// type, subtype and length, then passes the record and the growing string to DescribeFields, which
// picks a field layout by base type and appends its pieces through Add. The small formatters above
// it build the quoted texts, hex bytes, colours and object references that go into those pieces.
// Long point lists, rectangle lists and payloads are cut to a fixed number of entries, and no
// state is kept between calls.
__attribute__((format(printf, 2, 3))) void Add(std::string& out, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the text at 1023 characters plus the zero, so one long field is shortened
  // instead of overrunning the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out += ' ';
  out += text;
}

// A text field of a record, cut at its zero or its end, unprintable bytes
// as escapes.
std::string Text(const char* field, size_t size) {
  std::string out = "\"";
  for (size_t i = 0; i < size && field[i]; ++i) {
    // The unsigned copy matters: where char is signed, a byte such as 0xE9 would be negative, pass
    // the test for control characters below and print as more than two hex digits. As it is, bytes
    // from 0x80 up go out unchanged.
    const unsigned char c = static_cast<unsigned char>(field[i]);
    // Quotes and backslashes get a backslash in front, so the closing quote and the \x escapes
    // stay unambiguous.
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20 || c == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The first bytes of a payload as hexadecimal (at most 16).
std::string Hex(const uint8_t* p, size_t n) {
  std::string out;
  for (size_t i = 0; i < n && i < 16; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", p[i]);
    out += b;
  }
  // Exactly 16 bytes print in full; the dots appear from the 17th byte on and show that the
  // payload is longer.
  if (n > 16) out += "...";
  return out;
}

// Data that begins with printable text (a PJL header) shows that text's
// first line; anything else its first bytes.
std::string DataSummary(const uint8_t* p, size_t n) {
  size_t printable = 0;
  // Escape (0x1B) counts as printable because PJL data normally opens with it. A carriage return
  // or line feed does not, so the scan ends with the first line, or after 48 bytes.
  while (printable < n && printable < 48 && ((p[printable] >= 0x20 && p[printable] < 0x7F) || p[printable] == 0x1B))
    ++printable;
  // Fewer than 8 leading printable bytes may be chance in binary data, so those go to Hex. The
  // dots are added when anything follows the text shown, be it a line end or more data.
  if (printable >= 8) return Text(reinterpret_cast<const char*>(p), printable) + (printable < n ? "..." : "");
  return Hex(p, n);
}

// A colour value (0x00BBGGRR) as red, green, blue.
std::string Colour(uint32_t value) {
  char b[16];
  // Red is the lowest byte: 0x000080FF prints as rgb:FF8000. The masks leave out whatever stands
  // above bit 23.
  std::snprintf(b, sizeof b, "rgb:%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  return b;
}

// An object reference: none, a colour, or the id of a record.
std::string Ref(uint32_t ref) {
  if (ref == 0) return "none";
  // The flag has to be tested before the value is taken as an id, since a direct colour and an id
  // share the same 32 bits. Zero was ruled out first, so black counts as a colour only when the
  // flag is set.
  if (ref & kDirectColour) return Colour(ref);
  return std::to_string(ref);
}

const char* FillName(uint8_t mode) {
  switch (mode) {
    case kFillNone: return "none";
    case kFillAlternate: return "alternate";
    case kFillWinding: return "winding";
    default: return "?";
  }
}

std::string PenStyle(uint32_t style) {
  // The whole value is compared here, so a plain style is named only when no other bit is set.
  // Every other value falls through to the flag tests and reads as geometric, even when none of
  // the flags match.
  switch (style) {
    case kPenDash: return "dash";
    case kPenDot: return "dot";
    case kPenDashDot: return "dashdot";
    case kPenDashDotDot: return "dashdotdot";
    case kPenInsideFrame: return "insideframe";
    default: break;
  }
  std::string out = "geometric";
  if (style & kPenCapRound) out += "+roundcap";
  if (style & kPenCapSquare) out += "+squarecap";
  if (style & kPenCapFlat) out += "+flatcap";
  if (style & kPenJoinBevel) out += "+beveljoin";
  if (style & kPenJoinMiter) out += "+miterjoin";
  if (style & kPenJoinRound) out += "+roundjoin";
  return out;
}

// The pieces of a point list: flags in words, then the points (at most
// kShownPoints a piece and kShownPieces pieces).
constexpr size_t kShownPoints = 24, kShownPieces = 32;
void DescribePieces(const Record& r, std::string& out) {
  const std::vector<Piece> pieces = PointListPieces(r);
  for (size_t i = 0; i < pieces.size() && i < kShownPieces; ++i) {
    const Piece& p = pieces[i];
    std::string flags;
    if (p.flags & kPieceNewFigure) flags += "new,";
    if (p.flags & kPieceEndFigure) flags += "end,";
    if (p.flags & kPieceBezier) flags += "bezier,";
    // When a bit beyond the three named ones is set, the whole flag word is printed, known bits
    // included, so the number matches the bytes in the stream.
    if (p.flags & ~(kPieceNewFigure | kPieceEndFigure | kPieceBezier)) {
      char other[16];
      std::snprintf(other, sizeof other, "0x%X,", p.flags);
      flags += other;
    }
    // Each flag was added with a comma behind it; this drops the last one, so "new,bezier,"
    // becomes "new,bezier". The string must not be empty for pop_back, hence the test.
    if (!flags.empty()) flags.pop_back();
    else flags = "-";
    std::string points;
    for (size_t k = 0; k < p.points.size() && k < kShownPoints; ++k)
      points += " " + std::to_string(p.points[k].first) + "," + std::to_string(p.points[k].second);
    if (p.points.size() > kShownPoints) points += " ...";
    // n is the full number of points in the piece, also when the list after it was cut.
    Add(out, "[%s n=%zu:%s]", flags.c_str(), p.points.size(), points.c_str());
  }
  if (pieces.size() > kShownPieces) Add(out, "... %zu more pieces", pieces.size() - kShownPieces);
}

void DescribeFields(const Record& r, std::string& out) {
  // The base type is used, so a continued bitmap reaches the same case as a whole one; the
  // continuation itself is shown as a word there.
  switch (r.baseType()) {
    case kMetJobHeader: {
      const auto h = RecordAs<MetJobHeader>(r);
      Add(out, "flags=0x%X copies=%d res=%dx%d bind=%d,%d,%d,%d booklet=%d,%d,%d border=%u colour=0x%X data=%u",
          h.flags, h.copies, h.resolutionX, h.resolutionY, h.bind[0], h.bind[1], h.bind[2], h.bind[3], h.booklet[0],
          h.booklet[1], h.booklet[2], h.pageBorderWidth, h.colourMode, r.length - kJobHeaderFixed);
      // The summary goes through "%s" and is never the format itself, because printer data can
      // contain percent signs.
      if (r.length > kJobHeaderFixed)
        Add(out, "%s", DataSummary(r.bytes + kJobHeaderFixed, r.length - kJobHeaderFixed).c_str());
      break;
    }
    case kMetJobEnd: {
      const auto e = RecordAs<MetJobEnd>(r);
      // This is the size the record states, while the summary below uses the bytes really there,
      // so a line can show both when they differ.
      Add(out, "data=%u", e.dataSize);
      if (r.length > kJobEndFixed) Add(out, "%s", DataSummary(r.bytes + kJobEndFixed, r.length - kJobEndFixed).c_str());
      break;
    }
    case kMetPageHeader: {
      const auto p = RecordAs<MetPageHeader>(r);
      Add(out, "flags=0x%X phys=%dx%d offsets=%d,%d,%d,%d content=%dx%d bin=%u pps=%u order=%u growth=%u",
          p.flags, p.physWidth, p.physHeight, p.offsets[0], p.offsets[1], p.offsets[2], p.offsets[3], p.contentWidth,
          p.contentHeight, p.bin, p.pagesPerSheet, p.pageOrder, p.posterGrowth);
      // The name sits in a fixed-size field. Text stops at the field's size, so a name that fills
      // it without a closing zero is still read correctly.
      Add(out, "media=%s box=%u", Text(p.mediaType, sizeof p.mediaType).c_str(), p.pageBox);
      // The value is printed only for page box 3, and the overlay id only when one of the two
      // overlay flags is set; otherwise the line leaves them out.
      if (p.pageBox == 3) Add(out, "boxvalue=%u", p.pageBoxValue);
      if (p.flags & (kPageEmptyOverlay | kPageEmptyOverlay2)) Add(out, "overlay=%u", p.emptyOverlayId);
      Add(out, "data=%u", r.length - kPageHeaderFixed);
      break;
    }
    case kMetPageEnd: {
      const auto e = RecordAs<MetPageEnd>(r);
      // Without the trailing mark the paper fields are not shown and the line ends after the
      // record's header.
      if (e.trailing)
        Add(out, "trailing phys=%dx%d offsets=%d,%d,%d,%d bin=%u media=%s", e.physWidth, e.physHeight, e.offsets[0],
            e.offsets[1], e.offsets[2], e.offsets[3], e.bin, Text(e.mediaType, sizeof e.mediaType).c_str());
      break;
    }
    case kMetPageSize: {
      const auto s = RecordAs<MetPageSize>(r);
      Add(out, "id=%u res=%dx%d size=%dx%d", s.id, s.resolutionX, s.resolutionY, s.width, s.height);
      break;
    }
    case kMetOverlayRef: {
      const auto o = RecordAs<MetOverlayRef>(r);
      Add(out, "id=%u placement=0x%X at=%d,%d position=%u,%u", o.id, o.placement, o.x, o.y, o.position, o.position2);
      break;
    }
    case kMetText: {
      const auto t = RecordAs<MetText>(r);
      Add(out, "bounds=%d,%d,%d,%d font=%u clip=%s brush=%s n=%u flags=0x%X rop=%u", t.bounds[0], t.bounds[1],
          t.bounds[2], t.bounds[3], t.font, Ref(t.clip).c_str(), Ref(t.brush).c_str(), t.count, t.flags, t.rop);
      // The character codes follow 8 bytes per character: with a count of 5 they start 40 bytes
      // after the fixed part, and the record must hold 45. The sum is 64-bit because 8 times a
      // large 32-bit count would wrap and pass the length test.
      const uint64_t codes = kTextFixed + 8 * uint64_t(t.count);
      // Only one-byte codes are shown as text. Wide codes, or a count the record is too short for,
      // leave just the numbers above.
      if (!(t.flags & kTextWideCodes) && codes + t.count <= r.length)
        Add(out, "%s", Text(reinterpret_cast<const char*>(r.bytes + codes), t.count).c_str());
      break;
    }
    case kMetLine: {
      const auto l = RecordAs<MetLine>(r);
      Add(out, "from=%d,%d to=%d,%d pen=%s clip=%s rop=%u", l.x1, l.y1, l.x2, l.y2, Ref(l.pen).c_str(),
          Ref(l.clip).c_str(), l.rop);
      break;
    }
    case kMetPolyOutput: {
      const auto p = RecordAs<MetPolyOutput>(r);
      Add(out, "points=%u pen=%s brush=%s origin=%d,%d clip=%s fill=%s rop=%u", p.pointList, Ref(p.pen).c_str(),
          Ref(p.brush).c_str(), p.brushOrgX, p.brushOrgY, Ref(p.clip).c_str(), FillName(p.fillMode), p.rop);
      break;
    }
    case kMetBitBlt: {
      const auto b = RecordAs<MetBitBlt>(r);
      Add(out, "dest=%d,%d,%d,%d bitmap=%u brush=%s clip=%s rop=0x%04X", b.dest[0], b.dest[1], b.dest[2], b.dest[3],
          b.bitmap, Ref(b.brush).c_str(), Ref(b.clip).c_str(), b.rop);
      break;
    }
    case kMetStretchBlt: {
      const auto b = RecordAs<MetStretchBlt>(r);
      Add(out, "src=%d,%d,%d,%d dest=%d,%d,%d,%d bitmap=%u brush=%s clip=%s rop=0x%04X", b.src[0], b.src[1],
          b.src[2], b.src[3], b.dest[0], b.dest[1], b.dest[2], b.dest[3], b.bitmap, Ref(b.brush).c_str(),
          Ref(b.clip).c_str(), b.rop);
      break;
    }
    case kMetFillRect: {
      const auto f = RecordAs<MetFillRect>(r);
      Add(out, "rect=%d,%d,%d,%d brush=%s origin=%d,%d pen=%s clip=%s rop=%u", f.rect[0], f.rect[1], f.rect[2],
          f.rect[3], Ref(f.brush).c_str(), f.brushOrgX, f.brushOrgY, Ref(f.pen).c_str(), Ref(f.clip).c_str(), f.rop);
      break;
    }
    case kMetSolidRect: {
      const auto f = RecordAs<MetSolidRect>(r);
      Add(out, "rect=%d,%d,%d,%d brush=%s", f.rect[0], f.rect[1], f.rect[2], f.rect[3], Ref(f.brush).c_str());
      break;
    }
    case kMetBrushPattern: {
      const auto b = RecordAs<MetBrushPattern>(r);
      Add(out, "serial=%u bitmap=0x%X", b.serial, b.bitmap);
      break;
    }
    case kMetPen: {
      const auto p = RecordAs<MetPen>(r);
      Add(out, "id=%u style=0x%X(%s) width=%d miter=%d colour=%s", p.id, p.style, PenStyle(p.style).c_str(), p.width,
          p.miterLimit, Colour(p.colour).c_str());
      break;
    }
    case kMetClipRects: {
      const auto c = RecordAs<MetClipRects>(r);
      Add(out, "id=%u bounds=%d,%d,%d,%d n=%u", c.id, c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], c.count);
      // The n printed above is the record's own count; the rectangles come from the list
      // ClipRectList returns, so the two are independent. The limit for points serves here too.
      const auto rects = ClipRectList(r);
      for (size_t i = 0; i < rects.size() && i < kShownPoints; ++i)
        Add(out, "%d,%d,%d,%d", rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
      if (rects.size() > kShownPoints) Add(out, "...");
      break;
    }
    case kMetBitmap: {
      const auto b = RecordAs<MetBitmap>(r);
      // Only the bitmap's header is described. Its pixels are left to the picture decoder.
      Add(out, "id=0x%X size=%dx%d palette=%u bpp=%u kind=%u%s", b.id, b.width, b.height, b.paletteCount,
          b.bitsPerPixel, b.kind, r.continued() ? " continued" : "");
      break;
    }
    case kMetPointList: {
      const auto p = RecordAs<MetPointList>(r);
      Add(out, "id=%u bounds=%d,%d,%d,%d pieces=%u", p.id, p.bounds[0], p.bounds[1], p.bounds[2], p.bounds[3],
          p.pieces);
      DescribePieces(r, out);
      break;
    }
    case kMetGlyphSet: {
      const auto g = RecordAs<MetGlyphSet>(r);
      Add(out, "id=%u kind=%u", g.id, g.kind);
      break;
    }
    case kMetFont: {
      const auto f = RecordAs<MetFont>(r);
      Add(out, "id=%u height=%d width=%d esc=%d weight=%d italic=%u charset=%u face=%s", f.id, f.height, f.width,
          f.escapement, f.weight, f.italic, f.charSet, Text(f.face, sizeof f.face).c_str());
      break;
    }
    case kMetGlyph: {
      const auto g = RecordAs<MetGlyph>(r);
      Add(out, "code=%u set=%u size=%dx%d origin=%d,%d", g.code, g.glyphSet, g.width, g.height, g.originX, g.originY);
      break;
    }
    case kMetClipPath: {
      const auto c = RecordAs<MetClipPath>(r);
      Add(out, "id=%u clip=%s levels=%u", c.id, Ref(c.clip).c_str(), c.levels);
      // Each level names a point list by id, so the outline itself has to be looked up in that
      // record's own line. An action that is neither inclusive nor exclusive shows as a question
      // mark.
      for (const MetClipPathLevel& level : ClipPathLevels(r))
        Add(out, "[points=%u fill=%s %s]", level.pointList, FillName(level.fillMode),
            level.action == kClipPathInclusive ? "inside" : level.action == kClipPathExclusive ? "outside" : "?");
      break;
    }
    case kMetLabel:
      // The payload size bounds the name, so a label that lacks its closing zero is printed to the
      // end of the record and no further.
      Add(out, "name=%s", Text(reinterpret_cast<const char*>(r.payload()), r.payloadSize()).c_str());
      break;
    case kMetRawData:
    // A further piece of a bitmap has no header of its own, so it is treated like raw data: its
    // size and its first bytes.
    case kMetBitmapMore:
      Add(out, "data=%zu %s", r.payloadSize(), DataSummary(r.payload(), r.payloadSize()).c_str());
      break;
    // Types without a case, known or not, show their first payload bytes. A record that is only a
    // header adds nothing.
    default:
      if (r.length > kHeaderSize) Add(out, "payload=%s", Hex(r.payload(), r.payloadSize()).c_str());
      break;
  }
}

}  // namespace

std::string DescribeRecord(const Record& r) {
  char head[96];
  // The magic record must be caught first: its first four bytes are characters, and read as type
  // and subtype they would give a meaningless name and numbers.
  if (r.magic()) {
    std::snprintf(head, sizeof head, "%08zX MetMagic \"QuMf\" len=8", r.offset);
    return head;
  }
  // The name is null for an unknown type, which must not reach %s. The number printed is the raw
  // type, so a continuation bit stays visible in it.
  const char* name = RecordTypeName(r.type);
  if (name) std::snprintf(head, sizeof head, "%08zX %s(%u) sub=%u len=%u", r.offset, name, r.type, r.subtype, r.length);
  else std::snprintf(head, sizeof head, "%08zX unknown(%u) sub=%u len=%u", r.offset, r.type, r.subtype, r.length);
  std::string out = head;
  DescribeFields(r, out);
  return out;
}

}  // namespace metstream
