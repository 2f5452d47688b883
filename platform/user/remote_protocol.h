// The records exchanged over a window socket, and socket helpers.
// Internal to the platform.
//
// One connection carries one call: the caller writes a request and its
// payload, the window's process writes one reply and its payload and
// closes. Little-endian, packed, fixed widths.
//
//   request kinds    payload of the request       payload of the reply
//   kSend  WM_GETTEXT   none (wParam: buffer size)   the buffer's first
//                                                    min(wParam, answer + 1)
//                                                    bytes (none for < 0)
//   kSend  WM_SETTEXT   the text with its zero       none
//                       (no payload for NULL)
//   kSend  WM_COPYDATA  CopyDataHeader + the bytes   none
//   kSend  others       none                         none
//   kPost               none                         none
//   kQuery              none                         WindowInfo + class + title
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mfp::user {

#pragma pack(push, 1)
struct WireRequest {
  uint32_t magic;  // kRequestMagic
  uint16_t version;
  uint16_t kind;
  uint32_t window;  // the window's handle in the receiving process
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
  uint32_t payloadKind;
  uint32_t payloadSize;
  uint32_t senderProcess;
  uint32_t reserved;
};

struct WireReply {
  uint32_t magic;  // kReplyMagic
  uint32_t status;
  int64_t result;
  uint32_t payloadSize;
  uint32_t reserved;
};

struct WindowInfo {
  uint32_t processId;
  uint32_t threadId;
  uint32_t style;
  uint32_t exStyle;
  int64_t id;
  uint16_t classLength;
  uint16_t reserved;
  uint32_t titleLength;
};

struct CopyDataHeader {
  uint64_t dwData;
  uint32_t cbData;
  uint32_t reserved;
};
#pragma pack(pop)

static_assert(sizeof(WireRequest) == 48 && offsetof(WireRequest, wParam) == 16 &&
              offsetof(WireRequest, payloadKind) == 32 && offsetof(WireRequest, senderProcess) == 40);
static_assert(sizeof(WireReply) == 24 && offsetof(WireReply, result) == 8 && offsetof(WireReply, payloadSize) == 16);
static_assert(sizeof(WindowInfo) == 32 && offsetof(WindowInfo, id) == 16 && offsetof(WindowInfo, titleLength) == 28);
static_assert(sizeof(CopyDataHeader) == 16 && offsetof(CopyDataHeader, cbData) == 8);

constexpr uint32_t kRequestMagic = 0x5157464D;  // "MFWQ"
constexpr uint32_t kReplyMagic = 0x4157464D;    // "MFWA"
constexpr uint16_t kWireVersion = 1;

enum WireKind : uint16_t { kSend = 1, kPost = 2, kQuery = 3 };
enum PayloadKind : uint32_t { kNoPayload = 0, kTextBuffer = 1, kText = 2, kCopyData = 3 };
enum WireStatus : uint32_t { kDone = 0, kNoWindow = 1, kRefused = 2, kQueueFull = 3 };

// Payloads and buffers above this are refused on both sides.
constexpr uint32_t kMaxPayload = 16u << 20;

// The payload kind a message needs; false for a message whose lParam points
// to a record that does not cross processes.
bool PayloadKindFor(uint32_t message, PayloadKind& kind);

// A Unix-domain stream socket connected to `path`; -1 with errno set. A
// path too long for the socket address is reached through its folder's
// descriptor.
int ConnectSocket(const std::string& path);
// A listening socket bound at `path`; -1 with errno set.
int ListenSocket(const std::string& path);

// Writes all bytes (no SIGPIPE); false when the peer is gone.
bool WriteAll(int fd, const void* data, size_t size);

}  // namespace mfp::user
