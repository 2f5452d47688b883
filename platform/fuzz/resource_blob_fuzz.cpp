// Fuzz target: the resource-blob lookup on any bytes. Whatever the
// directory declares, an entry found lies inside the blob, strings come
// from inside their entry, and nothing outside the blob is read.
#include <cstdint>
#include <cstring>

#include "win/resource.h"

namespace {

// The (type, id) pairs tried: the first entries the blob itself lists, so
// that lookups also find something, and a few fixed ones.
void CheckLookups(const uint8_t* data, size_t size) {
  struct Key {
    WORD type, id;
  } keys[8] = {{6, 1}, {5, 100}, {2, 1}, {16, 1}};
  size_t count = 4;
  for (size_t at = sizeof(mfp::ResourceDirectory); at + 4 <= size && count < 8; at += sizeof(mfp::ResourceEntry)) {
    std::memcpy(&keys[count].type, data + at, 2);
    std::memcpy(&keys[count].id, data + at + 2, 2);
    ++count;
  }
  for (size_t k = 0; k < count; ++k) {
    const mfp::ResourceEntry* e = mfp::FindResourceEntry(data, size, keys[k].type, keys[k].id);
    if (!e) continue;
    const auto* entry = reinterpret_cast<const uint8_t*>(e);
    if (entry < data || entry + sizeof *e > data + size) __builtin_trap();
    if (e->type != keys[k].type || e->id != keys[k].id || uint64_t(e->offset) + e->size > size) __builtin_trap();
  }
}

void CheckStrings(const uint8_t* data, size_t size) {
  char text[300];
  for (UINT id : {0u, 1u, 15u, 16u, 17u, 255u, 4097u}) {
    for (int room : {1, 5, 300}) {
      std::memset(text, 'x', sizeof text);
      const int n = mfp::LoadStringFromBlob(data, size, id, text, room);
      if (n < 0 || n >= room || text[n] != '\0') __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckLookups(data, size);
  CheckStrings(data, size);
  return 0;
}
