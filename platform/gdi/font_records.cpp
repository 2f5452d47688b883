// The records a realised font is described by (FONTINFO, TEXTXFORM,
// TEXTMETRIC) and the table that finds the font behind a FONTINFO.
#include <cstring>
#include <map>
#include <mutex>

#include "win/fontengine.h"

namespace mfp::gdi {
namespace {

// Fills the Windows font records from a realised font's metrics and keeps the table that leads
// from a record back to its font. RegisterFont issues an id, FillFontInfo writes it with a
// signature into the record, and FindFont and ReleaseFont read it back through EngineIdOf. The
// table shares ownership of its fonts, and the mutex guards both the table and the id counter.
std::mutex registryMutex;
std::map<uint32_t, std::shared_ptr<EngineFont>> registry;
uint32_t nextId = 1;

// The type word is tested before anything further is read, because a record without PF_ENGINE_TYPE
// may end before the engine's own fields. The id is written even when the signature then fails, so
// callers use it only after true.
bool EngineIdOf(const FONTINFO* info, uint32_t* id) {
  if (!info) return false;
  WORD type;
  std::memcpy(&type, info, sizeof type);
  if (!(type & PF_ENGINE_TYPE)) return false;
  DWORD signature;
  const BYTE* p = reinterpret_cast<const BYTE*>(info);
  std::memcpy(&signature, p + offsetof(ENGINEFONTINFO, efSignature), sizeof signature);
  std::memcpy(id, p + offsetof(ENGINEFONTINFO, efFontId), sizeof *id);
  return signature == ENGINEFONT_SIGNATURE;
}

}  // namespace

void FillFontInfo(const EngineFont& font, uint32_t id, ENGINEFONTINFO* out) {
  const FontMetrics& m = font.metrics();
  ENGINEFONTINFO e{};
  FONTINFO& f = e.fi;
  f.dfType = PF_ENGINE_TYPE;
  // Pixels to points at 72 to the inch: 16 pixels at 96 dpi give 16 * 72 / 96 = 12. The dpi must
  // not be zero.
  f.dfPoints = WORD(m.ppemY * 72 / m.dpi);
  f.dfVertRes = WORD(m.dpi);
  f.dfHorizRes = WORD(m.dpi);
  f.dfAscent = WORD(m.ascent);
  f.dfInternalLeading = WORD(m.internalLeading);
  f.dfExternalLeading = WORD(m.externalLeading);
  f.dfItalic = m.italic ? 1 : 0;
  f.dfUnderline = m.underline ? 1 : 0;
  f.dfStrikeOut = m.strikeOut ? 1 : 0;
  f.dfWeight = WORD(m.weight);
  f.dfCharSet = m.charSet;
  // A width of 0 marks a font whose characters differ in width.
  f.dfPixWidth = m.fixedPitch ? WORD(m.avgWidth) : 0;
  f.dfPixHeight = WORD(m.height);
  f.dfPitchAndFamily = m.pitchAndFamily;
  f.dfAvgWidth = WORD(m.avgWidth);
  f.dfMaxWidth = WORD(m.maxWidth);
  f.dfFirstChar = kFirstChar;
  f.dfLastChar = kLastChar;
  // FONTINFO counts the default and break characters from dfFirstChar; FillTextMetric stores the
  // character codes themselves.
  f.dfDefaultChar = kDefaultChar - kFirstChar;
  f.dfBreakChar = kBreakChar - kFirstChar;
  // An offset from the start of the record, not a pointer, so it still holds after the record is
  // copied elsewhere.
  f.dfFace = offsetof(ENGINEFONTINFO, efFace);
  e.efUnderlineOffset = SHORT(m.underlineOffset);
  e.efUnderlineThickness = SHORT(m.underlineThickness);
  e.efStrikeOutOffset = SHORT(m.strikeOutOffset);
  e.efStrikeOutThickness = SHORT(m.strikeOutThickness);
  e.efSignature = ENGINEFONT_SIGNATURE;
  e.efFontId = id;
  // A longer name is cut, and the zeroed record supplies the terminator.
  std::strncpy(e.efFace, font.face().c_str(), LF_FACESIZE - 1);
  std::memcpy(out, &e, sizeof e);
}

void FillTextXform(const EngineFont& font, TEXTXFORM* out) {
  const FontMetrics& m = font.metrics();
  const LOGFONT& lf = font.logFont();
  TEXTXFORM x{};
  x.ftHeight = SHORT(m.height);
  x.ftWidth = SHORT(m.avgWidth);
  // As on Windows 9x, the escapement turns the glyphs as well.
  x.ftEscapement = SHORT(font.escapement());
  x.ftOrientation = SHORT(font.escapement());
  x.ftWeight = SHORT(m.weight);
  x.ftItalic = m.italic ? 1 : 0;
  x.ftUnderline = m.underline ? 1 : 0;
  x.ftStrikeOut = m.strikeOut ? 1 : 0;
  // The two precisions are taken from the logical font as requested, not from the metrics.
  x.ftOutPrecision = CHAR(lf.lfOutPrecision);
  x.ftClipPrecision = CHAR(lf.lfClipPrecision);
  std::memcpy(out, &x, sizeof x);
}

void FillTextMetric(const EngineFont& font, TEXTMETRIC* out) {
  const FontMetrics& m = font.metrics();
  TEXTMETRIC t{};
  t.tmHeight = m.height;
  t.tmAscent = m.ascent;
  t.tmDescent = m.descent;
  t.tmInternalLeading = m.internalLeading;
  t.tmExternalLeading = m.externalLeading;
  t.tmAveCharWidth = m.avgWidth;
  t.tmMaxCharWidth = m.maxWidth;
  t.tmWeight = m.weight;
  t.tmDigitizedAspectX = m.dpi;
  t.tmDigitizedAspectY = m.dpi;
  t.tmFirstChar = kFirstChar;
  t.tmLastChar = kLastChar;
  t.tmDefaultChar = kDefaultChar;
  t.tmBreakChar = kBreakChar;
  // The style flags are 255 here, but 1 in the other two records.
  t.tmItalic = m.italic ? 255 : 0;
  t.tmUnderlined = m.underline ? 255 : 0;
  t.tmStruckOut = m.strikeOut ? 255 : 0;
  t.tmPitchAndFamily = m.pitchAndFamily;
  t.tmCharSet = m.charSet;
  *out = t;
}

uint32_t RegisterFont(std::shared_ptr<EngineFont> font) {
  std::lock_guard<std::mutex> lock(registryMutex);
  uint32_t id = nextId++;
  // After 0xFFFFFFFF the counter wraps to 0, which is skipped so that 0 is not issued as an id.
  if (nextId == 0) nextId = 1;
  registry[id] = std::move(font);
  return id;
}

// The returned pointer is a share taken under the lock, so the font stays usable if another thread
// releases it meanwhile.
std::shared_ptr<EngineFont> FindFont(const FONTINFO* info) {
  uint32_t id;
  if (!EngineIdOf(info, &id)) return nullptr;
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = registry.find(id);
  return it == registry.end() ? nullptr : it->second;
}

bool ReleaseFont(const FONTINFO* info) {
  uint32_t id;
  if (!EngineIdOf(info, &id)) return false;
  std::lock_guard<std::mutex> lock(registryMutex);
  // A second release of the same id finds nothing and returns false. If the table held the last
  // share, the font is destroyed here with the lock held, so its destructor must not call back
  // into this table.
  return registry.erase(id) > 0;
}

}  // namespace mfp::gdi
