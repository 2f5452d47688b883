// The settings records of the two builds as the tool sees them: bytes and a
// field table, never the record types themselves. The tool talks to both
// user-interface modules in one process, so it cannot be compiled against
// one build's record (and both records' types and inline helpers share
// their names). Each view's table is compiled in a file of its own, inside a
// namespace of its own (record_view_fax.cpp, record_view_printer.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "ui16/record_field.h"
#include "win/types.h"

namespace mfpprinter {

struct RecordView {
  const char* build;  // "fax" or "printer"
  size_t size;        // bytes of the whole record
  std::span<const RecordField> fields;
  int customPaperFirst;  // the build's paper number of stored custom size 0
};

const RecordView& FaxRecordView();
const RecordView& PrinterRecordView();

// The view of a record of `size` bytes, or null for a size neither build
// has.
const RecordView* RecordViewOfSize(size_t size);

// A field by its text-view name (views that share bytes too), or null.
const RecordField* FindField(const RecordView& view, const char* name);

// A number field's value (sign-extended for the signed views), or nothing
// when the record has no such field or it is not a number.
std::optional<long long> FieldNumber(const RecordView& view, const BYTE* record, const char* name);

// A text field up to its first zero byte, or nothing when the record has no
// such field.
std::optional<std::string> FieldText(const RecordView& view, const BYTE* record, const char* name);

}  // namespace mfpprinter
