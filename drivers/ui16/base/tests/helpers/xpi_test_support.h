// Model files for the model reader's tests: loading bytes, compiling a
// model text, and reading or patching numbers of a file image.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "ui16/xpi_source.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace xpitest {

struct InfoDeleter {
  void operator()(PRNINFO* p) const { GlobalFreePtr(p); }
};
using Info = std::unique_ptr<PRNINFO, InfoDeleter>;

inline Info Load(const std::vector<uint8_t>& bytes) {
  XpiBytes src(bytes);
  return Info(XpiLoadInfo(src));
}

// The compiled text; with `error` a refusal is answered (empty, the reason
// in *error) instead of failing the test.
inline std::vector<uint8_t> Compile(const std::string& text, std::string* error = nullptr) {
  std::vector<uint8_t> out;
  std::string why;
  const bool ok = xpic::CompileXpi(text, coretest::SourceDir() + "/resources/models", &out, &why);
  if (error != nullptr)
    *error = why;
  else
    EXPECT_TRUE(ok) << why;
  return ok ? out : std::vector<uint8_t>();
}

inline XPIHEADER Header(const std::vector<uint8_t>& b) {
  XPIHEADER h;
  std::memcpy(&h, b.data(), sizeof h);
  return h;
}

// Writes a number into a file image.
inline void Put32(std::vector<uint8_t>& b, size_t pos, uint32_t v) { std::memcpy(&b[pos], &v, 4); }
inline void Put16(std::vector<uint8_t>& b, size_t pos, uint16_t v) { std::memcpy(&b[pos], &v, 2); }

// Position of a PRNINFO field in the file image.
inline size_t InfoField(const std::vector<uint8_t>& b, size_t offset) {
  return size_t(Header(b).lPrinterInfo) + offset;
}

}  // namespace xpitest
