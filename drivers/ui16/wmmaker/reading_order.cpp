#include "reading_order.h"

#include <algorithm>
#include <vector>

#include "win/fontengine.h"

namespace wmmaker {
namespace {

enum class Kind { kLeft, kRight, kDigit, kMark, kNeutral };

Kind KindOf(uint32_t u) {
  if (u >= '0' && u <= '9') return Kind::kDigit;
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 0xAA || u == 0xB5 || u == 0xBA || u == 0x200E)
    return Kind::kLeft;
  if (u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7) return Kind::kLeft;
  if (u >= 0x370 && u <= 0x58F) return Kind::kLeft;   // Greek, Cyrillic, Armenian
  if (u >= 0xE000 && u <= 0xF8FF) return Kind::kLeft;  // a symbol font's codes
  // Hebrew points and Arabic vowel marks go with the letter before them.
  if ((u >= 0x591 && u <= 0x5BD) || u == 0x5BF || u == 0x5C1 || u == 0x5C2 || u == 0x5C4 || u == 0x5C5 ||
      u == 0x5C7 || (u >= 0x64B && u <= 0x65F) || u == 0x670)
    return Kind::kMark;
  if ((u >= 0x590 && u <= 0x8FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF) || u == 0x200F)
    return Kind::kRight;
  return Kind::kNeutral;
}

}  // namespace

std::string VisualOrder(const std::string& text, int charSet, bool rightToLeft) {
  const size_t n = text.size();
  std::vector<Kind> kinds(n);
  for (size_t i = 0; i < n; ++i) {
    kinds[i] = KindOf(mfp::gdi::CodeToUnicode(BYTE(text[i]), BYTE(charSet)));
    if (kinds[i] == Kind::kMark) kinds[i] = i > 0 ? kinds[i - 1] : Kind::kNeutral;
  }
  // Digits after left-to-right letters (or at the start of a left-to-right
  // text) are left-to-right; otherwise they stay digits.
  Kind strong = rightToLeft ? Kind::kRight : Kind::kLeft;
  for (size_t i = 0; i < n; ++i) {
    if (kinds[i] == Kind::kLeft || kinds[i] == Kind::kRight) strong = kinds[i];
    else if (kinds[i] == Kind::kDigit && strong == Kind::kLeft) kinds[i] = Kind::kLeft;
  }
  // Marks take the direction of the runs around them when both agree,
  // else the text's; digits count as right-to-left here.
  const Kind edge = rightToLeft ? Kind::kRight : Kind::kLeft;
  auto side = [](Kind k) { return k == Kind::kDigit ? Kind::kRight : k; };
  for (size_t i = 0; i < n;) {
    if (kinds[i] != Kind::kNeutral) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && kinds[end] == Kind::kNeutral) ++end;
    const Kind before = i > 0 ? side(kinds[i - 1]) : edge, after = end < n ? side(kinds[end]) : edge;
    std::fill(kinds.begin() + long(i), kinds.begin() + long(end), before == after ? before : edge);
    i = end;
  }
  // Levels: the text's 0 or 1; right-to-left letters odd; left-to-right
  // letters and digits even, above the text's level.
  std::vector<int> levels(n);
  for (size_t i = 0; i < n; ++i) {
    const int base = rightToLeft ? 1 : 0;
    if (kinds[i] == Kind::kRight) levels[i] = 1;
    else if (kinds[i] == Kind::kDigit) levels[i] = 2;
    else levels[i] = base == 0 ? 0 : 2;
  }
  // Each character with the points that follow it is one unit; from the
  // highest level down to 1, every stretch at that level or above turns.
  std::vector<std::string> units;
  std::vector<int> unitLevels;
  for (size_t i = 0; i < n; ++i) {
    const bool point = i > 0 && KindOf(mfp::gdi::CodeToUnicode(BYTE(text[i]), BYTE(charSet))) == Kind::kMark;
    if (point && !units.empty()) {
      units.back() += text[i];
      continue;
    }
    units.emplace_back(1, text[i]);
    unitLevels.push_back(levels[i]);
  }
  for (int level = 2; level >= 1; --level) {
    for (size_t i = 0; i < units.size();) {
      if (unitLevels[i] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < units.size() && unitLevels[end] >= level) ++end;
      std::reverse(units.begin() + long(i), units.begin() + long(end));
      std::reverse(unitLevels.begin() + long(i), unitLevels.begin() + long(end));
      i = end;
    }
  }
  std::string out;
  for (const std::string& u : units) out += u;
  return out;
}

}  // namespace wmmaker
