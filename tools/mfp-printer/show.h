// A printer in words: the spooler's printer, its stored settings, its
// printer data and its capabilities.
#pragma once

#include <string>

namespace mfpprinter {

// The text (Windows-1252) for printer `printer`; with `allFields` the
// settings record follows field by field. False when the spooler has no
// such printer (the text then says so).
bool ShowPrinter(const std::string& printer, bool allFields, std::string* text);

}  // namespace mfpprinter
