// The settings record in words: every field on a line of its own
// ("name = value"), in record order, so that two records compare line by
// line and every byte of the record is shown.
#pragma once

#include <string>

#include "record_view.h"

namespace mfpprinter {

// The whole record (view.size bytes at `record`). Numbers are decimal (flag
// words hexadecimal), texts quoted with C escapes (zero bytes inside a field
// as \0, trailing zero bytes left out), reserved areas as hexadecimal bytes
// or "zero".
std::string RecordText(const RecordView& view, const BYTE* record);

// A record of `size` bytes in the view of its size (empty for a size
// neither build has): RecordText(&record, sizeof record).
std::string RecordText(const void* record, size_t size);

}  // namespace mfpprinter
