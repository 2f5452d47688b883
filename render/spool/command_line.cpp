// Parsing the render program's command line.
#include "command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "imgengine/ime.h"

namespace spoolrender {

namespace {

// A number as the switches take it; false when it is bad.
bool ParseNumber(const std::string& text, bool zeroIsBad, DWORD* value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // strtoull would take a sign and wrap "-1" to a huge value, so the text after the blanks has to
  // begin with a digit.
  if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  // strtoull sets errno on overflow but never clears it; an ERANGE left from an earlier call would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text.c_str() + i, &end, 0);
  if (end == text.c_str() + i || errno == ERANGE || n >= 0xFFFFFFFFull) return false;
  if (zeroIsBad && n == 0) return false;
  *value = static_cast<DWORD>(n);
  return true;
}

}  // namespace

bool ParseRenderArgs(const std::vector<std::string>& args, RenderArgs* out, std::string* error) {
  // Filled locally, so a refused line leaves *out as it was; of a repeated switch the last value
  // counts.
  RenderArgs r;
  bool havePath = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument has no dash either and therefore counts as the metafile path.
    if (a.empty() || a[0] != '-') {
      if (havePath) {
        *error = "a second metafile path: " + a;
        return false;
      }
      r.metafile = a;
      havePath = true;
      continue;
    }
    if (a.size() < 2) {
      *error = "a dash without a switch letter";
      return false;
    }
    const char letter = a[1];
    if (letter == 'g') {
      if (a.size() != 2) {
        *error = "text behind -g: " + a;
        return false;
      }
      r.flags |= IME_OPTION_G;
      continue;
    }
    // Checked before a value is looked for, so an unknown last switch is not reported as one
    // without a value.
    if (std::string("orpjbh").find(letter) == std::string::npos) {
      *error = std::string("unknown switch -") + letter;
      return false;
    }
    std::string value = a.substr(2);
    if (value.empty()) {
      if (i + 1 >= args.size()) {
        *error = std::string("no value for -") + letter;
        return false;
      }
      // Advancing i here uses up the value: in "-j 12" the loop would otherwise take "12" for the
      // metafile path.
      value = args[++i];
    }
    bool good = true;
    DWORD unused = 0;
    switch (letter) {
      case 'o': r.module = ime::WithDllExtension(value); break;
      case 'r': r.library = ime::WithDllExtension(value); break;
      case 'p':
        r.printer = value;
        r.hasPrinter = true;
        break;
      case 'j': good = ParseNumber(value, false, &r.jobId); break;
      case 'b': good = ParseNumber(value, true, &r.bufferSize); break;
      // The number is checked like the others and then dropped.
      case 'h': good = ParseNumber(value, true, &unused); break;
    }
    if (!good) {
      *error = std::string("bad number for -") + letter + ": " + value;
      return false;
    }
  }
  if (!havePath) {
    *error = "no metafile path";
    return false;
  }
  *out = r;
  return true;
}

}  // namespace spoolrender
