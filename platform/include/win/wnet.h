// Network resource enumeration (WNetOpenEnum, WNetEnumResource,
// WNetCloseEnum).
//
// This machine has no Windows network. Until something configures one, the
// calls answer ERROR_NO_NETWORK, which is what callers test to switch their
// network features off. A network is configured, with the connections it
// lists, in one of two ways:
// - in the process: mfp::SetNetworkConnections (tests, tools);
// - for every process: the environment variable MFP_NET_CONNECTIONS names a
//   text file (a Linux path, UTF-8) read at every WNetOpenEnum. Each line
//   is "<type> <local name> <remote name>", type "print" or "disk", the
//   remote name the rest of the line ("print LPT2: \\SERVER\Laser 4"). Blank
//   lines and lines starting with '#' are skipped. A missing file is a
//   network with nothing connected.
// The in-process list wins over the file.
//
// Scopes: RESOURCE_CONNECTED and RESOURCE_REMEMBERED list the connections
// of the asked type (RESOURCETYPE_ANY for all); RESOURCE_GLOBALNET (the
// browse list of the whole network) lists nothing.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#define RESOURCE_CONNECTED 0x00000001
#define RESOURCE_GLOBALNET 0x00000002
#define RESOURCE_REMEMBERED 0x00000003

#define RESOURCETYPE_ANY 0x00000000
#define RESOURCETYPE_DISK 0x00000001
#define RESOURCETYPE_PRINT 0x00000002

#define RESOURCEUSAGE_CONNECTABLE 0x00000001
#define RESOURCEUSAGE_CONTAINER 0x00000002

#define RESOURCEDISPLAYTYPE_GENERIC 0x00000000
#define RESOURCEDISPLAYTYPE_DOMAIN 0x00000001
#define RESOURCEDISPLAYTYPE_SERVER 0x00000002
#define RESOURCEDISPLAYTYPE_SHARE 0x00000003

// In memory only: native pointers into the caller's buffer.
typedef struct _NETRESOURCEA {
  DWORD dwScope;
  DWORD dwType;
  DWORD dwDisplayType;
  DWORD dwUsage;
  LPSTR lpLocalName;
  LPSTR lpRemoteName;
  LPSTR lpComment;
  LPSTR lpProvider;
} NETRESOURCEA, NETRESOURCE, *LPNETRESOURCEA, *LPNETRESOURCE;

namespace mfp {

// One connection of the configured network.
struct NetConnection {
  DWORD type;               // RESOURCETYPE_PRINT or RESOURCETYPE_DISK
  std::string localName;    // "LPT2:" (Windows-1252)
  std::string remoteName;   // "\\\\SERVER\\Laser"
  std::string comment;
  std::string provider;     // empty: "Microsoft Network"
};

// Configures the network of this process with these connections.
void SetNetworkConnections(const std::vector<NetConnection>& connections);
// Forgets the in-process configuration (the file, if named, counts again).
void ClearNetworkConnections();

}  // namespace mfp

extern "C" {

// Answers NO_ERROR with *lphEnum, or ERROR_NO_NETWORK, ERROR_INVALID_PARAMETER.
DWORD WNetOpenEnumA(DWORD dwScope, DWORD dwType, DWORD dwUsage, LPNETRESOURCEA lpNetResource, LPHANDLE lphEnum);
// *lpcCount: at most this many (0xFFFFFFFF: as many as fit) in, the number
// written out. Entries fill the buffer from its start, their texts its end.
// NO_ERROR with at least one entry; ERROR_NO_MORE_ITEMS at the end;
// ERROR_MORE_DATA, and *lpBufferSize the size needed, when not even the
// next entry fits.
DWORD WNetEnumResourceA(HANDLE hEnum, LPDWORD lpcCount, LPVOID lpBuffer, LPDWORD lpBufferSize);
DWORD WNetCloseEnum(HANDLE hEnum);

}  // extern "C"

#define WNetOpenEnum WNetOpenEnumA
#define WNetEnumResource WNetEnumResourceA
