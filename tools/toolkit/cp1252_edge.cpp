// Windows-1252 <-> UTF-8 through the platform's conversion, which puts '?'
// for what it cannot convert; the tools refuse such text instead.
#include "cp1252_edge.h"

#include "win/strings.h"

namespace mfptool {

std::string Cp1252ToUtf8(std::string_view bytes) { return mfp::Cp1252ToUtf8(bytes); }

bool Utf8ToCp1252(std::string_view text, std::string& bytes, size_t* badOffset) {
  bytes = mfp::Utf8ToCp1252(text);
  std::string back = mfp::Cp1252ToUtf8(bytes);  // every byte converts back: a difference is a loss
  if (back == text) return true;
  if (badOffset) {
    size_t i = 0;
    while (i < back.size() && i < text.size() && back[i] == text[i]) ++i;
    *badOffset = i;
  }
  return false;
}

}  // namespace mfptool
