// The fax build's record (faxui16) as the tool sees it: its field table.
//
// The build's record header is read inside a namespace of its own, so that
// its types and its table do not meet the other build's of the same names
// in this program. What the header includes is included first, outside.
#include <cstddef>

#include "record_view.h"
#include "ui16/device_info.h"
#include "ui16/devmode_public.h"
#include "ui16/record_field.h"
#include "ui16/stored_values.h"
#include "win/gdi.h"
#include "win/types.h"

namespace fax_record {
#include "ui16/record_fields.h"
}  // namespace fax_record

namespace mfpprinter {

const RecordView& FaxRecordView() {
  static const RecordView view{"fax", sizeof(fax_record::QLDEVMODE), fax_record::kRecordFields, CUSTOM_PAPER_FIRST};
  return view;
}

}  // namespace mfpprinter
