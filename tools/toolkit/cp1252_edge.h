// Text crosses a tool's edge here: the system keeps Windows-1252 bytes,
// the terminal, the command line and text files speak UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mfptool {

// Every byte has one character: the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the
// same number, so the conversion back gives the same bytes.
std::string Cp1252ToUtf8(std::string_view bytes);

// False for malformed UTF-8 or a character the code page lacks; *badOffset
// then tells where.
bool Utf8ToCp1252(std::string_view text, std::string& bytes, size_t* badOffset = nullptr);

}  // namespace mfptool
