// Version information of a module file (win/version.h). A version block
// is a tree of entries: 16-bit length, 16-bit value length, the key
// (zero-terminated), the value and the children, each part beginning on a
// 4-byte boundary of the block.
#include <cstring>
#include <string>
#include <vector>

#include "win/errors.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/version.h"

namespace {

constexpr WORD kVersionId = 1;

struct Entry {
  size_t start = 0, end = 0;  // the entry within the block
  std::string key;
  size_t value = 0, valueLength = 0;
  size_t children = 0;  // where the first child begins
};

size_t Aligned(size_t at) { return (at + 3) & ~size_t{3}; }

WORD U16(const BYTE* b, size_t at) { return WORD(b[at] | b[at + 1] << 8); }

// The entry at `at` of a block of `size` bytes, inside `limit`.
bool ReadEntry(const BYTE* b, size_t at, size_t limit, Entry* e) {
  if (at + 4 > limit) return false;
  const size_t length = U16(b, at);
  if (length < 4 || at + length > limit) return false;
  e->start = at;
  e->end = at + length;
  e->valueLength = U16(b, at + 2);
  size_t key = at + 4, n = 0;
  while (key + n < e->end && b[key + n]) ++n;
  if (key + n >= e->end) return false;  // the key must end inside the entry
  e->key.assign(reinterpret_cast<const char*>(b + key), n);
  e->value = Aligned(key + n + 1);
  if (e->value + e->valueLength > e->end) return false;
  e->children = Aligned(e->value + e->valueLength);
  return true;
}

// The child of `parent` named `key` (without case).
bool FindChild(const BYTE* b, const Entry& parent, const std::string& key, Entry* out) {
  for (size_t at = parent.children; at < parent.end; at = Aligned(out->end)) {
    if (!ReadEntry(b, at, parent.end, out)) return false;
    if (lstrcmpi(out->key.c_str(), key.c_str()) == 0) return true;
  }
  return false;
}

// The version resource of a module file, copied.
bool ReadVersionResource(LPCSTR file, std::vector<BYTE>* out) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | DONT_RESOLVE_DLL_REFERENCES);
  if (!module) return false;
  bool found = false;
  if (HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(kVersionId), RT_VERSION)) {
    const DWORD size = SizeofResource(module, info);
    const void* data = LockResource(LoadResource(module, info));
    if (data && size) {
      out->assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
      found = true;
    }
  } else {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  }
  FreeLibrary(module);
  return found;
}

}  // namespace

extern "C" DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle) {
  if (handle) *handle = 0;
  std::vector<BYTE> block;
  if (!file || !ReadVersionResource(file, &block)) return 0;
  return DWORD(block.size());
}

extern "C" BOOL GetFileVersionInfoA(LPCSTR file, DWORD, DWORD length, LPVOID data) {
  std::vector<BYTE> block;
  if (!file || !data || !ReadVersionResource(file, &block)) return FALSE;
  if (block.size() > length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

extern "C" BOOL VerQueryValueA(LPCVOID block, LPCSTR path, LPVOID* buffer, UINT* length) {
  if (buffer) *buffer = nullptr;
  if (length) *length = 0;
  if (!block || !path || !buffer || !length) return FALSE;
  const BYTE* b = static_cast<const BYTE*>(block);
  Entry e;
  if (!ReadEntry(b, 0, U16(b, 0), &e)) return FALSE;
  // Each part of the path names a child, from the root on.
  std::string rest = path;
  size_t at = 0;
  while (at < rest.size()) {
    while (at < rest.size() && rest[at] == '\\') ++at;
    if (at >= rest.size()) break;
    const size_t end = std::min(rest.find('\\', at), rest.size());
    Entry child;
    if (!FindChild(b, e, rest.substr(at, end - at), &child)) return FALSE;
    e = child;
    at = end;
  }
  if (e.valueLength == 0) return FALSE;
  *buffer = const_cast<BYTE*>(b + e.value);
  *length = UINT(e.valueLength);
  return TRUE;
}
