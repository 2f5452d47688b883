// Resources of loaded modules: the directory a module exports as
// `mfp_resources`, searched by type and id.
#include "win/resource.h"

#include <dlfcn.h>

#include <cstring>

#include "win/errors.h"

namespace mfp {

namespace {

// The blob a module exports, or null (last error set).
const ResourceDirectory* ModuleBlob(HMODULE module) {
  // A null module means the program itself, for which dlopen(nullptr) gives a handle.
  void* native = module != nullptr ? NativeModuleHandle(module) : dlopen(nullptr, RTLD_LAZY);
  const void* sym = native != nullptr ? dlsym(native, "mfp_resources") : nullptr;
  // This drops only the reference taken above. The program stays mapped, so the symbol's address
  // remains usable.
  if (module == nullptr && native != nullptr) dlclose(native);
  const auto* dir = static_cast<const ResourceDirectory*>(sym);
  if (dir == nullptr || std::memcmp(dir->magic, MFP_RESOURCE_MAGIC, 8) != 0) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return dir;
}

// Accepts only names that are really 16-bit numbers in a pointer. A true string name gives false
// and leaves id unset.
bool IntegerId(LPCSTR name, WORD* id) {
  if (!IS_INTRESOURCE(name)) return false;
  *id = WORD(reinterpret_cast<ULONG_PTR>(name));
  return true;
}

}  // namespace

const ResourceEntry* FindResourceEntry(const void* blob, size_t size, WORD type, WORD id) {
  if (blob == nullptr || size < sizeof(ResourceDirectory)) return nullptr;
  const auto* dir = static_cast<const ResourceDirectory*>(blob);
  // The declared size must hold the directory itself and lie within the
  // bytes given; the entries must fit in it.
  if (std::memcmp(dir->magic, MFP_RESOURCE_MAGIC, 8) != 0 || dir->size > size || dir->size < sizeof *dir)
    return nullptr;
  // Dividing the space left after the header avoids the overflow that multiplying a huge count by
  // the entry size could cause.
  if (dir->count > (dir->size - sizeof *dir) / sizeof(ResourceEntry)) return nullptr;
  const auto* entries = reinterpret_cast<const ResourceEntry*>(dir + 1);
  for (DWORD i = 0; i < dir->count; ++i) {
    const ResourceEntry& e = entries[i];
    if (e.type != type || e.id != id) continue;
    // The first test guarantees that the subtraction cannot go below zero, whereas adding offset
    // and size could wrap. A matching entry with bad bounds ends the search instead of trying
    // later ones.
    if (e.offset > dir->size || e.size > dir->size - e.offset) return nullptr;
    return &e;
  }
  return nullptr;
}

int LoadStringFromBlob(const void* blob, size_t size, UINT id, LPSTR buffer, int cch) {
  if (buffer == nullptr || cch <= 0) return 0;
  buffer[0] = '\0';
  // Strings are stored in blocks of 16, numbered from 1. Id 100 lies in block 100 / 16 + 1 = 7, at
  // index 100 & 15 = 4, so the loop below skips four strings.
  const ResourceEntry* e = FindResourceEntry(blob, size, 6, WORD((id >> 4) + 1));
  if (e == nullptr) return 0;
  const BYTE* p = static_cast<const BYTE*>(blob) + e->offset;
  const BYTE* end = p + e->size;
  for (UINT i = 0; i < (id & 15); ++i) {
    if (p >= end) return 0;
    // Each string is a length byte followed by its characters. A bad length may carry p past the
    // end, which the next check catches before p is read.
    p += 1 + *p;
  }
  if (p >= end) return 0;
  int len = *p++;
  if (p + len > end) return 0;
  // Truncates to leave room for the terminator: a 7-character string with cch 5 gives 4 characters
  // and returns 4.
  if (len > cch - 1) len = cch - 1;
  std::memcpy(buffer, p, size_t(len));
  buffer[len] = '\0';
  return len;
}

}  // namespace mfp

using mfp::ResourceDirectory;
using mfp::ResourceEntry;

extern "C" {

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  WORD id, type;
  if (!mfp::IntegerId(lpType, &type)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  if (!mfp::IntegerId(lpName, &id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const ResourceDirectory* dir = mfp::ModuleBlob(hModule);
  if (dir == nullptr) return nullptr;
  // The module supplies no separate length, so the blob's own declared size serves as the bound.
  const ResourceEntry* e = mfp::FindResourceEntry(dir, dir->size, type, id);
  if (e == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // The handle is the address of the entry inside the module's blob, so it needs no release and is
  // valid only while the module stays loaded.
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const ResourceDirectory* dir = mfp::ModuleBlob(hModule);
  if (dir == nullptr) return nullptr;
  const auto* e = reinterpret_cast<const ResourceEntry*>(hResInfo);
  // The offset counts from the start of the blob, so hModule must be the module that the entry was
  // found in.
  return const_cast<BYTE*>(reinterpret_cast<const BYTE*>(dir) + e->offset);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  return hResInfo != nullptr ? reinterpret_cast<const ResourceEntry*>(hResInfo)->size : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax <= 0) return 0;
  lpBuffer[0] = '\0';
  const ResourceDirectory* dir = mfp::ModuleBlob(hInstance);
  if (dir == nullptr) return 0;
  const int n = mfp::LoadStringFromBlob(dir, dir->size, uID, lpBuffer, cchBufferMax);
  // Zero also results from a stored string of length zero or a buffer with room only for the
  // terminator, and these set the same error.
  if (n == 0) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return n;
}

}  // extern "C"
