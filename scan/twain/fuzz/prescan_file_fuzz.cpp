// Fuzz target: the prescan file "HX3VTR.TMP" as the reader finds it in the
// temporary directory. Whatever the bytes, the reader answers an error or
// exactly the lines its header gives, never more than the buffer holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_root.h"
#include "prescan_file.h"
#include "temp_path.h"
#include "win/paths.h"

namespace {
std::string g_path;  // the Linux path of the prescan file
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("MFP_TRACE", "0", 1);
  fuzz::MakeRoot();
  // Asking once makes the temporary directory.
  if (!mfp::MapPath((MakeTempPath() + kPrescanFileName).c_str(), g_path)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrescanHeader header;
  const PrescanError decoded = DecodePrescanHeader(data, size, header);

  FILE* file = std::fopen(g_path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  PrescanReader reader;
  const PrescanError opened = reader.Open();
  if (opened == PrescanError::kNone) {
    if (decoded != PrescanError::kNone || PrescanFileSize(reader.Header()) != size) __builtin_trap();
    const DWORD line = PrescanLineBytes(reader.Header());
    // Buffers of exactly the room asked for: part of a line, one line and a
    // few lines with a part.
    size_t lines = 0;
    const size_t rooms[] = {line - 1, line, 3 * size_t(line) + line / 2};
    for (int round = 0; round < 200; ++round) {
      const size_t room = rooms[round % 3];
      std::vector<BYTE> buffer(room ? room : 1);
      const size_t got = reader.ReadLines(buffer.data(), room, 1 + round % 4);
      if (got * line > room) __builtin_trap();
      if (got) {
        const BYTE* expected = data + kPrescanHeaderSize + lines * line;
        if (std::memcmp(buffer.data(), expected, got * line) != 0) __builtin_trap();
      }
      lines += got;
      if (lines > reader.Header().lines) __builtin_trap();
    }
  }
  (void)PrescanKind();
  return 0;
}
