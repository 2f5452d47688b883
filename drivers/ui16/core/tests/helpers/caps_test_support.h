// Capability queries as an application's print dialog makes them: first
// the count, then the list, checking that nothing is written past it and
// that names are zero-filled to their width.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "ui16/caps.h"

namespace coretest {

class CapsTest : public TraceRoot {
 protected:
  template <class T>
  std::vector<T> List(const char* printer, int index, int perEntry = 1) {
    const LONG n = GuiDeviceCapabilities(printer, index, nullptr);
    std::vector<T> v(size_t(n * perEntry) + 1, T(0x7777));
    EXPECT_EQ(GuiDeviceCapabilities(printer, index, v.data()), n);
    EXPECT_EQ(v[size_t(n * perEntry)], T(0x7777)) << "written past the answered count";
    v.pop_back();
    return v;
  }
  std::vector<std::string> Texts(const char* printer, int index, int size) {
    const LONG n = GuiDeviceCapabilities(printer, index, nullptr);
    std::vector<char> buf(size_t(n * size), 'x');
    GuiDeviceCapabilities(printer, index, buf.data());
    std::vector<std::string> out;
    for (LONG i = 0; i < n; ++i) {
      const char* e = buf.data() + i * size;
      out.emplace_back(e, strnlen(e, size_t(size)));
      for (int j = int(out.back().size()); j < size; ++j) EXPECT_EQ(e[j], 0) << "entry not zero-filled";
    }
    return out;
  }
  std::string Personality(const char* printer) {
    char text[CAPS_PERSONALITY_SIZE] = {};
    EXPECT_EQ(GuiDeviceCapabilities(printer, DC_PERSONALITY, text), 1);
    return text;
  }
};

}  // namespace coretest
