// The order in which the maker draws a watermark's characters. The text
// comes in reading order, as it was typed; it is drawn from left to right,
// so it is put in the order a reader sees it by the Unicode bidirectional
// algorithm (GNU FriBidi): runs of right-to-left letters (Hebrew) turned
// round, a right-to-left text's runs taken from right to left, digits kept
// in their order, marks and points after the letter they go with, and
// brackets in a right-to-left run mirrored.
#pragma once

#include <string>

namespace wmmaker {

// `text` (8-bit codes of character set `charSet`) in drawing order.
std::string VisualOrder(const std::string& text, int charSet, bool rightToLeft);

}  // namespace wmmaker
