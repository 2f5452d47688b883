// The printer build's record (drvui16) as the tool sees it: its field table.
//
// The build's record header is read inside a namespace of its own, so that
// its types and its table do not meet the other build's of the same names
// in this program. What the header includes is included first, outside.
#include <cstddef>

#include "record_view.h"
#include "ui16/device_info.h"
#include "ui16/devmode_public.h"
#include "ui16/record_field.h"
#include "win/gdi.h"
#include "win/types.h"

namespace printer_record {
#include "ui16/record_fields.h"
}  // namespace printer_record

namespace mfpprinter {

const RecordView& PrinterRecordView() {
  static const RecordView view{"printer", sizeof(printer_record::QLDEVMODE), printer_record::kRecordFields, 448};
  return view;
}

}  // namespace mfpprinter
