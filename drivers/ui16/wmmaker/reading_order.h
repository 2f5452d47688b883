// The order in which the maker draws a watermark's characters. The text
// comes in reading order, as it was typed; it is drawn from left to right,
// so runs of right-to-left letters (Hebrew, Arabic) are turned round, and a
// right-to-left text also takes its runs from right to left. This is the
// part of the Unicode bidirectional algorithm that one line of letters,
// digits and punctuation needs: digits keep their order, a mark between
// two runs of one direction takes it (digits count as right-to-left there),
// other marks take the text's direction, and a point or accent stays with
// the letter before it. Mirrored brackets and explicit embeddings are not
// handled.
#pragma once

#include <string>

namespace wmmaker {

// `text` (8-bit codes of character set `charSet`) in drawing order.
std::string VisualOrder(const std::string& text, int charSet, bool rightToLeft);

}  // namespace wmmaker
