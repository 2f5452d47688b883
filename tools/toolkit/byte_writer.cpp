// Little-endian byte output.
#include "byte_writer.h"

namespace mfptool {

void ByteWriter::U16(uint32_t v) {
  U8(v);
  U8(v >> 8);
}

void ByteWriter::U32(uint32_t v) {
  U16(v);
  U16(v >> 16);
}

void ByteWriter::Raw(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void ByteWriter::Text(const std::string& s) {
  Raw(s.data(), s.size());
  U8(0);
}

void ByteWriter::Align(size_t n) {
  while (bytes_.size() % n != 0) U8(0);
}

void ByteWriter::PutU16(size_t pos, uint32_t v) {
  bytes_[pos] = uint8_t(v);
  bytes_[pos + 1] = uint8_t(v >> 8);
}

void ByteWriter::PutU32(size_t pos, uint32_t v) {
  PutU16(pos, v);
  PutU16(pos + 2, v >> 16);
}

}  // namespace mfptool
