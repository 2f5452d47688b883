// A growing little-endian byte buffer for the compilers' output formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mfptool {

class ByteWriter {
 public:
  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

  void U8(uint32_t v) { bytes_.push_back(uint8_t(v)); }
  void U16(uint32_t v);
  void U32(uint32_t v);
  void Raw(const void* data, size_t n);
  void Text(const std::string& s);  // the characters and a terminating zero
  void Fill(size_t n, uint8_t v = 0) { bytes_.insert(bytes_.end(), n, v); }
  void Align(size_t n);             // zero bytes up to a multiple of n

  // Overwrites numbers already written.
  void PutU16(size_t pos, uint32_t v);
  void PutU32(size_t pos, uint32_t v);

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace mfptool
