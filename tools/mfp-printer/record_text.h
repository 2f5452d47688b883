// The settings record in words: every field of a QLDEVMODE on a line of
// its own ("name = value"), in record order, so that two records compare
// line by line and every byte of the record is shown.
#pragma once

#include <string>

#include "ui16/devmode.h"

namespace mfpprinter {

// The whole record. Numbers are decimal (flag words hexadecimal), texts
// quoted with C escapes (zero bytes inside a field as \0, trailing zero
// bytes left out), reserved areas as hexadecimal bytes or "zero".
std::string RecordText(const QLDEVMODE& record);

}  // namespace mfpprinter
