// How the profile functions fill a caller's buffer and read integers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace mfp::profile {

// Copies `text` cut to size - 1 characters and a terminator; answers the
// characters copied. Size 0 copies nothing.
DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size);

// Copies a list: every string followed by a zero, then one more zero. The
// answer is the count without the last zero; a list that does not fit has
// its last string cut, ends in two zeros and answers size - 2 (0 for a
// buffer of one byte, which only gets the terminator), and so does a list
// that fills the buffer exactly (it is whole there). An empty list is two
// zeros.
DWORD CopyList(const std::vector<std::string>& strings, LPSTR buffer, DWORD size);

// One pair of surrounding double or single quotes removed.
std::string_view Unquote(std::string_view value);

// The reading of a number's text: leading blanks, an optional '-', decimal
// digits up to the first other character, modulo 2^32; no digits give 0
// (a '+' is no sign here, as in the 9x family).
UINT ParseProfileInt(std::string_view text);

}  // namespace mfp::profile
