// WNetOpenEnum, WNetEnumResource and WNetCloseEnum over the configured
// connections.
#include <cstring>

#include "win/errors.h"
#include "win/kobject.h"
#include "wnet_connections.h"

namespace mfp::net {
namespace {

const char kDefaultProvider[] = "Microsoft Network";

// An open enumeration: a snapshot of what it lists and how far it got.
class NetEnumObject : public KernelObject {
 public:
  const char* Kind() const override { return "network enumeration"; }
  DWORD scope = 0;
  std::vector<NetConnection> items;
  size_t next = 0;
};

DWORD Answer(DWORD code) {
  SetLastError(code);
  return code;
}

const std::string& ProviderOf(const NetConnection& c) {
  static const std::string fallback = kDefaultProvider;
  return c.provider.empty() ? fallback : c.provider;
}

// Bytes one entry takes: its record and its four texts with their zeros.
size_t EntrySize(const NetConnection& c) {
  return sizeof(NETRESOURCEA) + c.localName.size() + c.remoteName.size() + c.comment.size() +
         ProviderOf(c).size() + 4;
}

}  // namespace
}  // namespace mfp::net

extern "C" {

DWORD WNetOpenEnumA(DWORD dwScope, DWORD dwType, DWORD dwUsage, LPNETRESOURCEA lpNetResource, LPHANDLE lphEnum) {
  using namespace mfp::net;
  if (!lphEnum) return Answer(ERROR_INVALID_PARAMETER);
  *lphEnum = nullptr;
  if (dwScope != RESOURCE_CONNECTED && dwScope != RESOURCE_GLOBALNET && dwScope != RESOURCE_REMEMBERED)
    return Answer(ERROR_INVALID_PARAMETER);
  if (dwType != RESOURCETYPE_ANY && dwType != RESOURCETYPE_DISK && dwType != RESOURCETYPE_PRINT)
    return Answer(ERROR_INVALID_PARAMETER);
  auto configured = ConfiguredConnections();
  if (!configured) return Answer(ERROR_NO_NETWORK);

  auto object = std::make_shared<NetEnumObject>();
  object->scope = dwScope;
  if (dwScope != RESOURCE_GLOBALNET) {
    for (const mfp::NetConnection& c : *configured)
      if (dwType == RESOURCETYPE_ANY || c.type == dwType) object->items.push_back(c);
  }
  (void)dwUsage;
  (void)lpNetResource;
  HANDLE handle = mfp::NewHandle(object);
  if (!handle) return Answer(ERROR_NOT_ENOUGH_MEMORY);
  *lphEnum = handle;
  return NO_ERROR;
}

DWORD WNetEnumResourceA(HANDLE hEnum, LPDWORD lpcCount, LPVOID lpBuffer, LPDWORD lpBufferSize) {
  using namespace mfp::net;
  auto object = mfp::LookupHandleAs<NetEnumObject>(hEnum);
  if (!object) return Answer(ERROR_INVALID_HANDLE);
  if (!lpcCount || !lpBufferSize || (!lpBuffer && *lpBufferSize > 0)) return Answer(ERROR_INVALID_PARAMETER);
  DWORD wanted = *lpcCount;
  if (wanted == 0) return Answer(ERROR_INVALID_PARAMETER);
  *lpcCount = 0;
  if (object->next >= object->items.size()) return Answer(ERROR_NO_MORE_ITEMS);

  BYTE* buffer = static_cast<BYTE*>(lpBuffer);
  size_t records = 0;                 // bytes of records from the start
  size_t texts = *lpBufferSize;       // texts go below this offset
  auto place = [&](const std::string& s) {
    texts -= s.size() + 1;
    std::memcpy(buffer + texts, s.c_str(), s.size() + 1);
    return reinterpret_cast<LPSTR>(buffer + texts);
  };
  DWORD written = 0;
  while (written < wanted && object->next < object->items.size()) {
    const mfp::NetConnection& c = object->items[object->next];
    if (records + EntrySize(c) > texts) break;
    NETRESOURCEA entry{};
    entry.dwScope = object->scope;
    entry.dwType = c.type;
    entry.dwDisplayType = RESOURCEDISPLAYTYPE_SHARE;
    entry.dwUsage = RESOURCEUSAGE_CONNECTABLE;
    entry.lpLocalName = place(c.localName);
    entry.lpRemoteName = place(c.remoteName);
    entry.lpComment = place(c.comment);
    entry.lpProvider = place(ProviderOf(c));
    std::memcpy(buffer + records, &entry, sizeof entry);  // the caller's buffer may be unaligned
    records += sizeof entry;
    ++written;
    ++object->next;
  }
  if (written == 0) {
    *lpBufferSize = static_cast<DWORD>(EntrySize(object->items[object->next]));
    return Answer(ERROR_MORE_DATA);
  }
  *lpcCount = written;
  return NO_ERROR;
}

DWORD WNetCloseEnum(HANDLE hEnum) {
  if (!mfp::LookupHandleAs<mfp::net::NetEnumObject>(hEnum)) return mfp::net::Answer(ERROR_INVALID_HANDLE);
  CloseHandle(hEnum);
  return NO_ERROR;
}

}  // extern "C"
