// The objects the drawing records name. Pens, brushes, clips, point lists,
// fonts and glyph sets belong to their page (or embedded recording): each
// is written there once before its first use, and each glyph of a set once. Bitmaps are written once per job and named on
// any later page (an embedded recording keeps its own).
#include <set>

#include "checks.h"

namespace metstream::detail {
namespace {

enum Kind { kPen, kBrush, kClip, kList, kFont, kGlyphSet, kBitmap, kKinds };
const char* const kKindNames[kKinds] = {"pen", "brush", "clip", "point list", "font", "glyph set", "bitmap"};

class Scopes {
 public:
  explicit Scopes(std::vector<Problem>& problems) : problems_(problems) {}

  void Next(const Record& r) {
    r_ = &r;
    switch (r.baseType()) {
      case kMetPageHeader:
      case kMetPageEnd: ClearPage(); break;
      case kMetPageSize:
        ClearPage();
        inRecording_ = true;
        recordingBitmaps_.clear();
        break;
      case kMetEnd:
        ClearPage();
        inRecording_ = false;
        break;
      case kMetPen: Define(kPen, RecordAs<MetPen>(r).id); break;
      case kMetBrushPattern: {
        const auto b = RecordAs<MetBrushPattern>(r);
        Use(kBitmap, b.bitmap);
        Define(kBrush, b.serial);
        break;
      }
      case kMetClipRects:
        Define(kClip, RecordAs<MetClipRects>(r).id);
        clipRects_.insert(RecordAs<MetClipRects>(r).id);
        break;
      case kMetClipPath: {
        const auto c = RecordAs<MetClipPath>(r);
        if (c.clip && !clipRects_.count(c.clip)) Add("names clip %u, which is no clip rectangle record of the page", c.clip);
        for (const MetClipPathLevel& level : ClipPathLevels(r)) Use(kList, level.pointList);
        Define(kClip, c.id);
        break;
      }
      case kMetPointList: Define(kList, RecordAs<MetPointList>(r).id); break;
      case kMetBitmap:
        if (r.type != kMetBitmapMore) Define(kBitmap, RecordAs<MetBitmap>(r).id);
        break;
      case kMetLine: {
        const auto l = RecordAs<MetLine>(r);
        Use(kPen, l.pen);
        Use(kClip, l.clip);
        break;
      }
      case kMetPolyOutput:
        Use(kList, RecordAs<MetPolyOutput>(r).pointList);
        Uses(RecordAs<MetPolyOutput>(r), RecordAs<MetPolyOutput>(r).pen);
        break;
      case kMetFillRect: Uses(RecordAs<MetFillRect>(r), RecordAs<MetFillRect>(r).pen); break;
      case kMetFont: Define(kFont, RecordAs<MetFont>(r).id); break;
      case kMetGlyphSet: Define(kGlyphSet, RecordAs<MetGlyphSet>(r).id); break;
      case kMetGlyph: {
        const auto g = RecordAs<MetGlyph>(r);
        Use(kGlyphSet, g.glyphSet);
        if (!glyphs_.insert({g.glyphSet, g.code}).second)
          Add("sends glyph %u of set %u again in its page", g.code, g.glyphSet);
        break;
      }
      case kMetText: {
        // By face name a font; otherwise a glyph set (or, for 16-bit codes,
        // a font whose codes are 16 bits wide).
        const auto t = RecordAs<MetText>(r);
        if (t.flags & kTextFaceName) Use(kFont, t.font);
        else if (!page_[kFont].count(t.font)) Use(kGlyphSet, t.font);
        Uses(t, 0);
        break;
      }
      case kMetBitBlt:
        Use(kBitmap, RecordAs<MetBitBlt>(r).bitmap);
        Uses(RecordAs<MetBitBlt>(r), 0);
        break;
      case kMetStretchBlt:
        Use(kBitmap, RecordAs<MetStretchBlt>(r).bitmap);
        Uses(RecordAs<MetStretchBlt>(r), 0);
        break;
      default: break;
    }
  }

 private:
  std::set<uint32_t>& Set(Kind kind) {
    if (kind == kBitmap) return inRecording_ ? recordingBitmaps_ : jobBitmaps_;
    return page_[kind];
  }

  void ClearPage() {
    for (auto& s : page_) s.clear();
    clipRects_.clear();
    glyphs_.clear();
  }

  void Define(Kind kind, uint32_t id) {
    if (id == 0) return;  // reported with the record's contents
    if (!Set(kind).insert(id).second)
      Add("defines %s %u again", kKindNames[kind], id);
  }

  // A reference: 0 is none, the top bit a colour (pens and brushes; a
  // bitmap id has its own top bits).
  void Use(Kind kind, uint32_t ref) {
    if (ref == 0 || ((kind == kPen || kind == kBrush) && (ref & kDirectColour))) return;
    if (!Set(kind).count(ref))
      Add("names %s %u, which is not written before it in its %s", kKindNames[kind], ref,
          kind == kBitmap ? (inRecording_ ? "recording" : "job") : (inRecording_ ? "recording" : "page"));
  }

  __attribute__((format(printf, 2, 3))) void Add(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AddProblemV(problems_, *r_, format, args);
    va_end(args);
  }

  // The objects a drawing record names: its brush, its clip and, with a
  // pen slot, its pen.
  template <class T>
  void Uses(const T& record, uint32_t pen) {
    Use(kPen, pen);
    Use(kBrush, record.brush);
    Use(kClip, record.clip);
  }

  std::vector<Problem>& problems_;
  const Record* r_ = nullptr;
  std::set<uint32_t> page_[kKinds];
  std::set<uint32_t> clipRects_;
  std::set<std::pair<uint32_t, uint32_t>> glyphs_;  // (set, code) sent in the page
  std::set<uint32_t> jobBitmaps_, recordingBitmaps_;
  bool inRecording_ = false;
};

}  // namespace

void CheckReferences(const std::vector<Record>& records, std::vector<Problem>& problems) {
  Scopes scopes(problems);
  for (const Record& r : records)
    if (!r.magic() && RecordTypeName(r.type)) scopes.Next(r);
}

}  // namespace metstream::detail
