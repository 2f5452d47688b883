// The order in which a line of text is drawn, by GNU FriBidi.
#include <fribidi.h>

#include <numeric>
#include <vector>

#include "win/fontengine.h"

namespace mfp::gdi {

std::string VisualOrder(const std::string& text, BYTE charSet, bool rightToLeft) {
  const auto n = FriBidiStrIndex(text.size());
  if (n == 0) return text;
  std::vector<FriBidiChar> unicode(text.size());
  for (size_t i = 0; i < text.size(); ++i) unicode[i] = CodeToUnicode(BYTE(text[i]), charSet);
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(unicode.data(), n, types.data());
  fribidi_get_bracket_types(unicode.data(), n, types.data(), brackets.data());
  FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  std::vector<FriBidiStrIndex> map(text.size());
  std::iota(map.begin(), map.end(), 0);
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ||
      !fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), nullptr, map.data()))
    return text;  // no memory: the typed order
  std::string drawn(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto from = size_t(map[i]);
    BYTE code = BYTE(text[from]);
    // A bracket (or another mirrored sign) in a right-to-left run is drawn
    // as its mirror image, when the set has one.
    FriBidiChar mirrored = 0;
    if (FRIBIDI_LEVEL_IS_RTL(levels[from]) && fribidi_get_mirror_char(unicode[from], &mirrored))
      if (const BYTE m = UnicodeToCode(mirrored, charSet)) code = m;
    drawn[i] = char(code);
  }
  return drawn;
}

}  // namespace mfp::gdi
