// The settings record in words, field by field, as the view's field table
// lists them.
#include "record_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>


namespace mfpprinter {
namespace {

// Reads a settings record as plain bytes, guided by a RecordView whose table gives each field's
// offset, count and kind. Numbers are put together byte by byte in Little, lowest byte first, so
// neither the host's byte order nor a field's alignment matters: 34 12 gives 0x1234. RecordText
// walks the table and writes the fields through Value, while FieldNumber and FieldText look one
// field up by name. Apart from the overload that takes a size, the caller must supply a record as
// large as its view.
uint32_t Little(const BYTE* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

std::string Format(const char* format, long long v) {
  // Room enough for the longest text made here, a signed 32-bit number of 11 characters.
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

std::string Text(const BYTE* p, size_t size) {
  // Only the zero bytes at the end are dropped; 41 00 42 00 00 is written as "A\0B".
  size_t n = size;
  while (n > 0 && p[n - 1] == 0) --n;
  std::string out = "\"";
  for (size_t i = 0; i < n; ++i) {
    const BYTE c = p[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == 0) {
      out += "\\0";
    } else if (c < 0x20 || c >= 0x7F) {
      // Bytes outside printable ASCII are escaped, so the output does not depend on a code page:
      // E9 becomes \xe9.
      out += Format("\\x%02llx", c);
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string Bytes(const BYTE* p, size_t size) {
  bool zero = true;
  for (size_t i = 0; i < size; ++i) zero = zero && p[i] == 0;
  // An area without any set byte, or of length 0, is shortened to one word.
  if (zero) return "zero";
  std::string out;
  for (size_t i = 0; i < size; ++i) out += Format(i == 0 ? "%02llx" : " %02llx", p[i]);
  return out;
}

// The count is in elements of the view: bytes for texts and reserved areas, 2-byte numbers for
// kShorts, 4-byte pairs for kCommands.
std::string Value(const BYTE* p, const RecordField& f) {
  switch (f.view) {
    // The cast to 16 bits restores the sign that Little drops: FE FF is 65534 unsigned and -2
    // here.
    case kS16: return Format("%lld", int16_t(Little(p, 2)));
    case kU16: return Format("%lld", Little(p, 2));
    case kHex16: return Format("0x%04llX", Little(p, 2));
    case kS32: return Format("%lld", int32_t(Little(p, 4)));
    case kU32: return Format("%lld", Little(p, 4));
    case kHex32: return Format("0x%08llX", Little(p, 4));
    case kText: return Text(p, f.count);
    case kBytes: return Bytes(p, f.count);
    case kShorts: {
      std::string out;
      for (size_t i = 0; i < f.count; ++i) out += Format(i == 0 ? "%lld" : " %lld", int16_t(Little(p + 2 * i, 2)));
      return out;
    }
    case kCommands: {
      std::string out;
      for (size_t i = 0; i < f.count; ++i) {
        if (i > 0) out += ' ';
        // A pair is a signed number and a hexadecimal word, two bytes each: 05 00 01 80 becomes
        // 5:0x8001.
        out += Format("%lld", int16_t(Little(p + 4 * i, 2))) + ":" + Format("0x%04llX", Little(p + 4 * i + 2, 2));
      }
      return out;
    }
    case kHidden: break;
  }
  return "";
}

}  // namespace

std::string RecordText(const RecordView& view, const BYTE* record) {
  std::string out;
  // Every byte once: of the views that share bytes only the widest is shown.
  for (const RecordField& f : view.fields)
    if (f.view != kHidden) out += std::string(f.name) + " = " + Value(record + f.at, f) + "\n";
  return out;
}

std::string RecordText(const void* record, size_t size) {
  const RecordView* view = RecordViewOfSize(size);
  return view ? RecordText(*view, static_cast<const BYTE*>(record)) : std::string();
}

const RecordView* RecordViewOfSize(size_t size) {
  // The size alone selects the view, so this works only while the two builds' records differ in
  // size.
  for (const RecordView* view : {&FaxRecordView(), &PrinterRecordView()})
    if (view->size == size) return view;
  return nullptr;
}

// The match is exact in case and finds hidden fields too, which RecordText leaves out.
const RecordField* FindField(const RecordView& view, const char* name) {
  for (const RecordField& f : view.fields)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

std::optional<long long> FieldNumber(const RecordView& view, const BYTE* record, const char* name) {
  const RecordField* f = FindField(view, name);
  if (f == nullptr) return std::nullopt;
  const BYTE* p = record + f->at;
  switch (f->view) {
    case kS16: return int16_t(Little(p, 2));
    case kU16:
    case kHex16: return Little(p, 2);
    case kS32: return int32_t(Little(p, 4));
    case kU32:
    case kHex32: return Little(p, 4);
    // Texts, lists, reserved areas and hidden fields have no single number to give.
    default: return std::nullopt;
  }
}

std::optional<std::string> FieldText(const RecordView& view, const BYTE* record, const char* name) {
  const RecordField* f = FindField(view, name);
  // The count alone decides here, not the view, so the caller has to name a text field.
  if (f == nullptr || f->count == 0) return std::nullopt;
  const char* p = reinterpret_cast<const char*>(record + f->at);
  // strnlen stops at the field's end, since a full field may have no closing zero byte.
  return std::string(p, strnlen(p, f->count));
}

}  // namespace mfpprinter
