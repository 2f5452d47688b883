// Fuzz target: the adjustment state file's two blocks. Whatever the bytes,
// decoding reads only the block it is given, and values it accepts are
// saved as a file that loads back to the same bytes. The input is decoded
// as it is and laid (exclusive or) over the encoded defaults, so that small
// changes of a valid file are tried too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "adjust_settings.h"
#include "state_file_format.h"

namespace {

// Decodes the state file `bytes` of `size`; on success checks that saving
// what was read and reading it again gives the saved bytes once more.
void DecodeAndRoundTrip(const BYTE* bytes, size_t size) {
  // Copies of exactly the given size, so a read past them is reported.
  const size_t tablesSize = size < kTablesBlockSize ? size : kTablesBlockSize;
  std::unique_ptr<BYTE[]> tables(new BYTE[tablesSize ? tablesSize : 1]);
  if (tablesSize) std::memcpy(tables.get(), bytes, tablesSize);
  AdjustTables t;
  if (DecodeTablesBlock(tables.get(), tablesSize, t)) {
    BYTE again[kTablesBlockSize];
    EncodeTablesBlock(t, again);
    AdjustTables back;
    if (!DecodeTablesBlock(again, sizeof again, back) || std::memcmp(again, bytes, kTablesBlockSize) != 0)
      __builtin_trap();
  }

  const size_t rest = size - tablesSize;
  const size_t valuesSize = rest < kValuesBlockSize ? rest : kValuesBlockSize;
  std::unique_ptr<BYTE[]> values(new BYTE[valuesSize ? valuesSize : 1]);
  if (valuesSize) std::memcpy(values.get(), bytes + tablesSize, valuesSize);
  AdjustSettings a;
  if (DecodeValuesBlock(values.get(), valuesSize, a)) {
    BYTE saved[kValuesBlockSize], resaved[kValuesBlockSize];
    EncodeValuesBlock(a, saved);
    AdjustSettings back;
    if (!DecodeValuesBlock(saved, sizeof saved, back)) __builtin_trap();
    EncodeValuesBlock(back, resaved);
    if (std::memcmp(saved, resaved, sizeof saved) != 0) __builtin_trap();
  }
}

BYTE g_defaults[kStateFileSize];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AdjustTables t;
  IdentityTables(t);
  ClearHueRecords(t);
  AdjustSettings a;
  ResetAdjustments(a);
  EncodeTablesBlock(t, g_defaults);
  EncodeValuesBlock(a, g_defaults + kTablesBlockSize);
  // The defaults themselves must load.
  if (!DecodeTablesBlock(g_defaults, kTablesBlockSize, t) ||
      !DecodeValuesBlock(g_defaults + kTablesBlockSize, kValuesBlockSize, a))
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeAndRoundTrip(data, size);
  BYTE overlaid[kStateFileSize];
  std::memcpy(overlaid, g_defaults, sizeof overlaid);
  for (size_t i = 0; i < size && i < sizeof overlaid; ++i) overlaid[i] ^= data[i];
  DecodeAndRoundTrip(overlaid, sizeof overlaid);
  return 0;
}
