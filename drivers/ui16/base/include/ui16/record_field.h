// One row of a stored record's field table: the one description of a field
// that the compile-time offset checks, the driver INI's keys and the text
// view (mfp-printer show --fields, the golden default records) all read.
// Each build lists its settings record this way (ui16/record_fields.h of
// the build); views that share bytes have a row each.
#pragma once

#include <cstddef>

// How the text view shows a field. kHidden: a narrower view of bytes that
// another row shows.
enum FieldView { kS16, kU16, kHex16, kS32, kU32, kHex32, kText, kBytes, kShorts, kCommands, kHidden };

// How the field's INI key is read. A text key reads at most `count` - 1
// characters; a list reads `keys` numbered keys (name + index) into its
// 16-bit entries; a command list reads name + "Offset" + i and name +
// "Length" + i for each of its `keys` commands.
enum FieldKey { kNoKey, kKey16, kKey32to16, kKey32, kKeyHex, kKeyText, kKeyList16, kKeyCommands };

// When the INI key is read: always, by the watermark type (text before
// value before file), not when the margins are kept, not for the image
// language.
enum FieldKeyWhen { kAlways, kTextWatermark, kValueWatermark, kFileWatermark, kUnlessKeepMargins, kUnlessImage };

struct RecordField {
  const char* name;     // the text view's name
  size_t offset;        // where the compiler put it (offsetof)
  size_t at;            // where the stored format has it
  FieldView view;
  size_t count;         // bytes of a text or byte area, entries of a list
  FieldKey key = kNoKey;
  FieldKeyWhen when = kAlways;
  const char* keyName = nullptr;
  int keys = 0;         // numbered keys of a list
};

// True when every row sits where the stored format has it.
template <size_t N>
constexpr bool AllFieldsInPlace(const RecordField (&fields)[N]) {
  for (const RecordField& f : fields)
    if (f.offset != f.at) return false;
  return true;
}
