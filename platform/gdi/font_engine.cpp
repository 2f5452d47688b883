// Realised fonts over FreeType: sizes from the logical font by GDI's rules
// (positive heights are cell heights, negative ones character heights,
// widths scale the average character width), hinted one-bit glyphs, bold
// and italic simulated where the face lacks them, and rotation (exact for
// right angles, by outline transform otherwise).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "win/fontengine.h"

namespace mfp::gdi {
namespace {

constexpr int kMaxPpem = 16384;
constexpr double kPi = 3.14159265358979323846;

// Kept for the life of the process: fonts still registered at exit are
// released after every ordinary static is gone.
std::mutex& LibraryMutex() {
  static auto* m = new std::mutex;
  return *m;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l)) l = nullptr;
    return l;
  }();
  return library;
}

// The average character width in font units as the first font tables
// defined it: a weighted mean of the lower-case letters and the space.
// Newer tables average every glyph instead, which makes the stand-ins'
// averages differ from the faces they replace although their widths agree.
double WeightedAverage(FT_Face face) {
  static const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
  double sum = 0;
  for (int i = 0; i < 27; ++i) {
    FT_UInt index = FT_Get_Char_Index(face, i < 26 ? FT_ULong('a' + i) : FT_ULong(' '));
    FT_Fixed advance = 0;
    if (!index || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance)) return 0;
    sum += double(advance) * kWeights[i];
  }
  return sum / 1000;
}

int Clamp(long v, int lo, int hi) { return int(std::min<long>(std::max<long>(v, lo), hi)); }

// Copies FreeType's bitmap into rows padded to 4 bytes.
void CopyBitmap(const FT_Bitmap& b, GlyphImage* out) {
  out->width = int(b.width);
  out->height = int(b.rows);
  out->rowBytes = ((out->width + 31) / 32) * 4;
  out->bits.assign(size_t(out->rowBytes) * size_t(out->height), 0);
  int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
  int rowLen = std::min(pitch, (out->width + 7) / 8);
  for (int y = 0; y < out->height; ++y) {
    const unsigned char* src = b.pitch < 0 ? b.buffer + (out->height - 1 - y) * pitch : b.buffer + y * pitch;
    std::memcpy(&out->bits[size_t(y * out->rowBytes)], src, size_t(rowLen));
  }
}

// Turns an upright glyph by 90, 180 or 270 degrees counterclockwise as seen
// on the page, pixel for pixel.
void TurnRightAngle(const GlyphImage& u, int quarter, GlyphImage* out) {
  GlyphImage r;
  bool swap = quarter % 2 == 1;
  r.width = swap ? u.height : u.width;
  r.height = swap ? u.width : u.height;
  r.rowBytes = ((r.width + 31) / 32) * 4;
  r.bits.assign(size_t(r.rowBytes) * size_t(r.height), 0);
  int L = u.originX, T = u.originY, W = u.width, H = u.height;
  switch (quarter) {
    case 1: r.originX = T, r.originY = -(L + W); break;
    case 2: r.originX = -(L + W), r.originY = -(T + H); break;
    default: r.originX = -(T + H), r.originY = L; break;
  }
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      int ux, uy;
      if (quarter == 1) ux = W - 1 - y, uy = x;
      else if (quarter == 2) ux = W - 1 - x, uy = H - 1 - y;
      else ux = y, uy = H - 1 - x;
      if (u.Pixel(ux, uy)) r.bits[size_t(y * r.rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  r.advanceX = u.advanceX;
  r.advanceY = u.advanceY;
  *out = std::move(r);
}

class FtFont final : public EngineFont {
 public:
  static std::shared_ptr<FtFont> Open(const LOGFONT& lf, int dpi);
  ~FtFont() override {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    FT_Done_Face(face_);
  }

  const FontMetrics& metrics() const override { return metrics_; }
  const FaceChoice& choice() const override { return choice_; }
  const LOGFONT& logFont() const override { return logFont_; }
  int escapement() const override { return escapement_; }
  int contextAngle() const override { return context_.load(); }
  void SetContextAngle(int tenths) override { context_.store(NormalizeAngle(tenths)); }

  uint32_t UnicodeOf(uint32_t code) const override {
    if (code < 256) return ownCodes_ ? code : CodeToUnicode(BYTE(code), metrics_.charSet);
    return code;
  }

  int Advance(uint32_t code) const override {
    // The 8-bit codes, asked for with every character drawn, without the lock.
    if (code < kSmallCodes) {
      const int known = smallAdvances_[code].load(std::memory_order_relaxed);
      if (known >= 0) return known;
    }
    std::unique_lock lock(mutex_);
    auto it = advances_.find(code);
    if (it != advances_.end()) return it->second;
    int advance = Load(code) ? int((face_->glyph->advance.x + extraAdvance_ + 32) >> 6) : metrics_.avgWidth;
    if (code < kSmallCodes && advance >= 0)
      smallAdvances_[code].store(advance, std::memory_order_relaxed);
    else if (advances_.size() < 65536)
      advances_.emplace(code, advance);
    return advance;
  }

  bool Glyph(uint32_t code, int angle, GlyphImage* out) const override;
  std::shared_ptr<const GlyphImage> SharedGlyph(uint32_t code, int angle) const override;

 private:
  FtFont() {
    for (auto& v : smallAdvances_) v.store(-1, std::memory_order_relaxed);
  }
  bool Load(uint32_t code) const;

  FT_Face face_ = nullptr;
  LOGFONT logFont_{};
  FaceChoice choice_;
  FontMetrics metrics_;
  bool bold_ = false, shear_ = false;
  bool ownCodes_ = false;  // a symbol face without a symbol table: codes go to its own table as they are
  FT_Pos boldStrength_ = 0, extraAdvance_ = 0;
  int escapement_ = 0;
  std::atomic<int> context_{0};
  // Over the face and the caches: the strips drawn side by side find
  // their glyphs together, and only a glyph not made yet holds it alone.
  mutable std::shared_mutex mutex_;
  mutable std::unordered_map<uint32_t, int> advances_;
  static constexpr uint32_t kSmallCodes = 256;
  mutable std::atomic<int> smallAdvances_[kSmallCodes];  // -1 until known
  // Glyphs drawn before, by code and angle: a page of text asks for the same
  // few dozen again and again (and again for each band it crosses).
  mutable std::unordered_map<uint64_t, std::shared_ptr<const GlyphImage>> glyphs_;
  mutable size_t glyphBytes_ = 0;
  bool MakeGlyph(uint32_t code, int angle, GlyphImage* out) const;
};

constexpr size_t kGlyphCacheBytes = 8u << 20;  // of glyph bits a font keeps

std::shared_ptr<FtFont> FtFont::Open(const LOGFONT& lf, int dpi) {
  FaceChoice choice;
  if (!Library() || !ChooseFace(lf, &choice)) return nullptr;
  std::shared_ptr<FtFont> f(new FtFont());
  {
    std::lock_guard<std::mutex> lock(LibraryMutex());
    if (FT_New_Face(Library(), choice.file.c_str(), choice.index, &f->face_)) {
      f->face_ = nullptr;
      return nullptr;
    }
  }
  FT_Face face = f->face_;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
  f->logFont_ = lf;
  f->choice_ = choice;
  FontMetrics& m = f->metrics_;
  m.dpi = dpi > 0 ? dpi : 96;
  // A symbol font keeps its glyphs in its symbol table. The Symbol face's
  // stand-in has none; its one table holds the symbols at the codes
  // themselves ('a' alpha, 'p' pi), and it is a symbol font whatever set was
  // asked for, as Windows gives the Symbol face its one set.
  bool symbol = lf.lfCharSet == SYMBOL_CHARSET && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
  f->ownCodes_ = !symbol && choice.face == "Symbol";
  if (!symbol) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  symbol = symbol || f->ownCodes_;
  // A Hebrew font is a face that has the Hebrew letters; other faces draw
  // the codes as Windows-1252.
  const bool hebrew = !symbol && lf.lfCharSet == HEBREW_CHARSET && FT_Get_Char_Index(face, 0x05D0) != 0;
  m.charSet = symbol ? SYMBOL_CHARSET : hebrew ? HEBREW_CHARSET : ANSI_CHARSET;

  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  double upem = face->units_per_EM;
  double winAscent = (os2 && os2->usWinAscent) ? os2->usWinAscent : face->ascender;
  double winDescent = (os2 && (os2->usWinAscent || os2->usWinDescent)) ? os2->usWinDescent : -face->descender;
  double cell = winAscent + winDescent > 0 ? winAscent + winDescent : upem;
  double avgUnits = symbol ? 0 : WeightedAverage(face);
  if (avgUnits <= 0) avgUnits = (os2 && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : face->max_advance_width / 2.0;
  if (avgUnits <= 0) avgUnits = upem / 2;

  long height = lf.lfHeight;
  if (height < 0)
    m.ppemY = Clamp(-height, 1, kMaxPpem);
  else if (height > 0)
    m.ppemY = Clamp(std::lround(height * upem / cell), 1, kMaxPpem);
  else
    m.ppemY = Clamp(std::lround(12.0 * m.dpi / 72), 1, kMaxPpem);
  long width = lf.lfWidth < 0 ? -long(lf.lfWidth) : long(lf.lfWidth);
  m.ppemX = width ? Clamp(std::lround(width * upem / avgUnits), 1, kMaxPpem) : m.ppemY;
  if (FT_Set_Char_Size(face, FT_F26Dot6(m.ppemX) * 64, FT_F26Dot6(m.ppemY) * 64, 72, 72)) return nullptr;

  double sy = m.ppemY / upem, sx = m.ppemX / upem;
  m.ascent = int(std::lround(winAscent * sy));
  m.descent = int(std::lround(winDescent * sy));
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - m.ppemY);
  if (hhea) {
    double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    m.externalLeading = std::max(0, int(std::lround(gap * sy)));
  }
  m.avgWidth = std::max(1, int(std::lround(avgUnits * sx)));
  m.maxWidth = std::max(m.avgWidth, int(std::lround(face->max_advance_width * sx)));
  m.fixedPitch = choice.fixedPitch || FT_IS_FIXED_WIDTH(face);
  int wanted = lf.lfWeight > 0 ? int(lf.lfWeight) : FW_NORMAL;
  f->bold_ = wanted >= FW_SEMIBOLD && choice.weight < FW_SEMIBOLD;
  f->shear_ = lf.lfItalic && !choice.italic;
  m.weight = f->bold_ ? FW_BOLD : choice.weight;
  m.italic = choice.italic || f->shear_;
  m.underline = lf.lfUnderline != 0;
  m.strikeOut = lf.lfStrikeOut != 0;
  m.pitchAndFamily = BYTE((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | choice.familyClass);
  double underlineThick = face->underline_thickness > 0 ? face->underline_thickness : upem / 20;
  m.underlineThickness = std::max(1, int(std::lround(underlineThick * sy)));
  m.underlineOffset = m.ascent + int(std::lround(-face->underline_position * sy - m.underlineThickness / 2.0));
  double strikeSize = (os2 && os2->yStrikeoutSize > 0) ? os2->yStrikeoutSize : underlineThick;
  double strikePos = (os2 && os2->yStrikeoutSize > 0) ? os2->yStrikeoutPosition : winAscent / 3;
  m.strikeOutThickness = std::max(1, int(std::lround(strikeSize * sy)));
  m.strikeOutOffset = m.ascent - int(std::lround(strikePos * sy));

  if (f->bold_) {
    f->boldStrength_ = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
    f->extraAdvance_ = (f->boldStrength_ + 32) & ~FT_Pos(63);
  }
  f->escapement_ = NormalizeAngle(lf.lfEscapement);
  f->context_.store(f->escapement_);
  return f;
}

bool FtFont::Load(uint32_t code) const {
  FT_UInt index = FT_Get_Char_Index(face_, UnicodeOf(code));
  if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (bold_) FT_Outline_Embolden(&slot->outline, boldStrength_);
  return true;
}

bool FtFont::Glyph(uint32_t code, int angle, GlyphImage* out) const {
  std::shared_ptr<const GlyphImage> g = SharedGlyph(code, angle);
  if (!g) return false;
  *out = *g;
  return true;
}

std::shared_ptr<const GlyphImage> FtFont::SharedGlyph(uint32_t code, int angle) const {
  const int a = angle < 0 ? context_.load() : NormalizeAngle(angle);
  const uint64_t key = uint64_t(code) << 32 | uint32_t(a);
  {
    std::shared_lock found(mutex_);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  }
  std::unique_lock lock(mutex_);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  auto made = std::make_shared<GlyphImage>();
  if (!MakeGlyph(code, a, made.get())) return nullptr;
  if (glyphBytes_ + made->bits.size() <= kGlyphCacheBytes && glyphs_.size() < 65536) {
    glyphBytes_ += made->bits.size();
    glyphs_.emplace(key, made);
  }
  return made;
}

// The glyph of `code` turned by `a` tenths of a degree (normalised); the
// font's lock is held.
bool FtFont::MakeGlyph(uint32_t code, int a, GlyphImage* out) const {
  bool rightAngle = a % 900 == 0;
  if (!Load(code)) return false;
  FT_GlyphSlot slot = face_->glyph;
  FT_Pos advance = slot->advance.x + extraAdvance_;
  bool blank = slot->outline.n_points == 0;
  // Shear for italic, then the turn for angles that are not right angles.
  double m[4] = {1, shear_ ? 0.2 : 0, 0, 1};
  if (!rightAngle) {
    double t = a * kPi / 1800, c = std::cos(t), s = std::sin(t);
    double r[4] = {c * m[0] - s * m[2], c * m[1] - s * m[3], s * m[0] + c * m[2], s * m[1] + c * m[3]};
    std::copy(r, r + 4, m);
  }
  if (m[0] != 1 || m[1] != 0 || m[2] != 0 || m[3] != 1) {
    FT_Matrix matrix{FT_Fixed(std::lround(m[0] * 65536)), FT_Fixed(std::lround(m[1] * 65536)),
                     FT_Fixed(std::lround(m[2] * 65536)), FT_Fixed(std::lround(m[3] * 65536))};
    FT_Outline_Transform(&slot->outline, &matrix);
  }
  if (!blank && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return false;
  GlyphImage g;
  if (!blank) CopyBitmap(slot->bitmap, &g);
  g.originX = g.width ? slot->bitmap_left : 0;
  g.originY = g.height ? -slot->bitmap_top : 0;
  double t = a * kPi / 1800;
  g.advanceX = LONG(std::lround(advance * 1024.0 * std::cos(t)));
  g.advanceY = LONG(std::lround(-advance * 1024.0 * std::sin(t)));
  if (rightAngle && a != 0 && g.width && g.height)
    TurnRightAngle(g, a / 900, out);
  else
    *out = std::move(g);
  return true;
}

std::atomic<int (*)(HDC)> resolutionQuery{nullptr};

}  // namespace

std::shared_ptr<EngineFont> RealizeFont(const LOGFONT& logFont, int dpi) { return FtFont::Open(logFont, dpi); }

void SetDcResolutionQuery(int (*query)(HDC)) { resolutionQuery.store(query); }

int DcResolution(HDC hdc) {
  auto query = resolutionQuery.load();
  int dpi = (query && hdc) ? query(hdc) : 0;
  return dpi > 0 ? dpi : 96;
}

}  // namespace mfp::gdi
