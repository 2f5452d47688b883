// The option text of a configured simulated scanner.
#include <cctype>
#include <cstdlib>

#include "win/scansim.h"

namespace mfp::usb {
namespace {

// Base 0 takes decimal, 0x for hexadecimal and a leading 0 for octal: "0x10" is 16 and "010" is 8.
// Anything after the number fails. A number too large for strtoul comes back as the largest value,
// which is above the limits used here.
bool ToNumber(const std::string& text, unsigned long limit, unsigned long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtoul(text.c_str(), &end, 0);
  return *end == 0 && out <= limit && text[0] != '-';
}

// "<a>@<b>" or "<a>:<b>" into two numbers; the second is optional when
// `secondOptional` (it is then 0).
bool ToPair(const std::string& text, char separator, bool secondOptional, unsigned long limitA,
            unsigned long limitB, unsigned long& a, unsigned long& b) {
  size_t at = text.find(separator);
  b = 0;
  // With '@', "3@2" gives 3 and 2, and "3" gives 3 and 0 if the second is optional. "3@" fails
  // either way, since an empty number is refused.
  if (at == std::string::npos) return secondOptional && ToNumber(text, limitA, a);
  return ToNumber(text.substr(0, at), limitA, a) && ToNumber(text.substr(at + 1), limitB, b);
}

// A flag must come without '=' and the other options need one, so "feeder=1" and a bare "serial"
// are both refused.
bool ApplyOption(const std::string& name, const std::string& value, bool hasValue, SimulatorOptions& o) {
  unsigned long a = 0, b = 0;
  if (!hasValue) {
    if (name == "no-descriptor")
      o.descriptorFails = true;
    else if (name == "feeder")
      o.documentInFeeder = true;
    else if (name == "jam")
      o.paperJam = true;
    else if (name == "lenient-size")
      o.strictTransferSize = false;
    else
      return false;
    return true;
  }
  if (name == "serial") {
    if (value.empty() || value.size() > 32) return false;
    // The serial becomes part of the device's lock file name, so a slash must not get in.
    for (char c : value)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    o.serial = value;
    return true;
  }
  if (name == "vid" || name == "pid") {
    if (!ToNumber(value, 0xFFFF, a)) return false;
    (name == "vid" ? o.vendorId : o.productId) = static_cast<WORD>(a);
    return true;
  }
  if (name == "status-probe" || name == "status-prepare") {
    if (!ToNumber(value, 255, a)) return false;
    (name == "status-probe" ? o.statusIdle : o.statusArmed) = static_cast<BYTE>(a);
    return true;
  }
  if (name == "status-scan") {
    if (!ToPair(value, '@', true, 255, 0xFFFFFF, a, b)) return false;
    o.statusScanning = static_cast<BYTE>(a);
    o.scanStatusAfterReads = static_cast<unsigned>(b);
    return true;
  }
  if (name == "short" || name == "long") {
    if (!ToPair(value, ':', false, 255, 0xFFFF, a, b)) return false;
    if (name == "short") {
      o.shortReplyCode = static_cast<int>(a);
      o.shortReplyBytes = static_cast<unsigned>(b);
    } else {
      o.longReplyCode = static_cast<int>(a);
      o.longReplyExtra = static_cast<unsigned>(b);
    }
    return true;
  }
  if (name == "stall") {
    // "stall=5@2" lets command 5 through twice and stalls on the third. Without a count the first
    // one stalls.
    if (!ToPair(value, '@', true, 255, 0xFFFFFF, a, b)) return false;
    o.stallCode = static_cast<int>(a);
    o.stallAfter = static_cast<unsigned>(b);
    return true;
  }
  if (name == "params") {
    unsigned long v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
      size_t end = value.find(':', start);
      // The first three numbers must be followed by a colon and the fourth must not, so exactly
      // four are accepted.
      if ((end == std::string::npos) != (i == 3)) return false;
      if (!ToNumber(value.substr(start, end - start), 0xFFFF, v[i])) return false;
      start = end + 1;
    }
    o.overrideParameters = true;
    o.parameters = {static_cast<WORD>(v[0]), static_cast<WORD>(v[1]), static_cast<WORD>(v[2]),
                    static_cast<WORD>(v[3])};
    return true;
  }
  if (name == "align" || name == "extra-lines") {
    if (!ToNumber(value, name == "align" ? 4096 : 0xFFFF, a)) return false;
    // Pixel counts are rounded up to a multiple of the alignment, so 0 makes no sense here, while
    // 0 extra lines is fine.
    if (name == "align" && a == 0) return false;
    (name == "align" ? o.pixelAlign : o.extraLines) = static_cast<unsigned>(a);
    return true;
  }
  return false;
}

}  // namespace

bool ParseSimulatorOptions(const std::string& text, SimulatorOptions& out, std::string* problem) {
  // Works on a copy that starts from the caller's values: options not named keep them, and a
  // failure leaves out untouched.
  SimulatorOptions options = out;
  size_t start = 0;
  // Empty text and one trailing comma are accepted, but an empty item between two commas is
  // refused as an unknown option.
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    size_t eq = item.find('=');
    bool hasValue = eq != std::string::npos;
    if (!ApplyOption(item.substr(0, eq), hasValue ? item.substr(eq + 1) : std::string(), hasValue, options)) {
      if (problem) *problem = "unknown or malformed simulator option \"" + item + "\"";
      return false;
    }
    start = end + 1;
  }
  out = options;
  return true;
}

}  // namespace mfp::usb
