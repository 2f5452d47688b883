// The calling side of other processes' windows: stand-in handles and calls
// over the window sockets (the protocol is in remote_protocol.h).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "queue.h"
#include "remote.h"
#include "remote_protocol.h"
#include "win/errors.h"
#include "win/root_files.h"
#include "win/system.h"
#include "win/thread.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// Waits for queries and posts, which the other process answers at once.
constexpr DWORD kQuickCallTimeout = 10000;

struct StandIn {
  DWORD processId = 0;
  std::string token;
  uint32_t window = 0;
  std::string dir;
  bool gone = false;
};

struct StandIns {
  std::mutex mutex;
  std::unordered_map<uintptr_t, StandIn> byHandle;
  std::map<std::tuple<DWORD, std::string, uint32_t>, HWND> byKey;
};

StandIns& StandInTable() {
  static StandIns* s = new StandIns;  // outlives every static destructor
  return *s;
}

bool StandInOf(HWND hwnd, StandIn& out) {
  StandIns& s = StandInTable();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.byHandle.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == s.byHandle.end()) return false;
  out = it->second;
  return true;
}

void MarkGone(HWND hwnd) {
  StandIns& s = StandInTable();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.byHandle.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it != s.byHandle.end()) it->second.gone = true;
}

enum class CallResult { kAnswered, kGone, kTimeout };

using Deadline = std::optional<Clock::time_point>;

int PollMs(const Deadline& deadline) {
  if (!deadline) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

// Waits until the socket has something to read (or was closed), running the
// messages sent to the calling thread meanwhile unless `block`.
bool WaitReadable(int fd, const Deadline& deadline, bool block) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  int wake = block ? -1 : WakeDescriptor(*q);
  for (;;) {
    if (!block) ProcessSentMessages(*q);
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    int n = poll(fds, wake >= 0 ? 2 : 1, PollMs(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || fds[0].revents) return true;  // the read tells what happened
    if (wake >= 0 && fds[1].revents) {
      DrainWakeDescriptor(wake);
      continue;
    }
    return false;
  }
}

// Reads exactly `size` bytes: kGone when the peer closed first.
CallResult ReadExactly(int fd, void* data, size_t size, const Deadline& deadline) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    pollfd pfd{fd, POLLIN, 0};
    int n = poll(&pfd, 1, PollMs(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return CallResult::kTimeout;
    ssize_t got = read(fd, p, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return CallResult::kGone;
    p += got;
    size -= static_cast<size_t>(got);
  }
  return CallResult::kAnswered;
}

std::string SocketPath(const StandIn& s) {
  return s.dir + "/" + std::to_string(s.processId) + "-" + s.token + ".sock";
}

// One call: connect, request, wait, reply. A process that does not listen
// any more, or closes a call without answering (a live one always
// answers), is dead or dying: its files are removed.
CallResult Call(const StandIn& s, const WireRequest& request, const std::string& payload, WireReply& reply,
                std::string& replyPayload, bool block, DWORD timeout) {
  int fd = ConnectSocket(SocketPath(s));
  if (fd < 0) {
    if (errno == ECONNREFUSED || errno == ENOENT || errno == ENOTDIR) RemoveProcessFiles(s.dir, s.processId, s.token);
    return CallResult::kGone;
  }
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  CallResult r = CallResult::kGone;
  if (WriteAll(fd, &request, sizeof(request)) && WriteAll(fd, payload.data(), payload.size())) {
    Deadline deadline;
    if (timeout != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(timeout);
    if (!WaitReadable(fd, deadline, block)) return CallResult::kTimeout;
    r = ReadExactly(fd, &reply, sizeof(reply), deadline);
    if (r == CallResult::kAnswered) {
      if (reply.magic != kReplyMagic || reply.payloadSize > kMaxPayload) {
        r = CallResult::kGone;
      } else {
        replyPayload.assign(reply.payloadSize, '\0');
        r = ReadExactly(fd, replyPayload.data(), replyPayload.size(), deadline);
      }
    }
  }
  if (r == CallResult::kGone) RemoveProcessFiles(s.dir, s.processId, s.token);
  return r;
}

WireRequest NewRequest(WireKind kind, const StandIn& s, UINT message, WPARAM wParam, LPARAM lParam) {
  WireRequest r{};
  r.magic = kRequestMagic;
  r.version = kWireVersion;
  r.kind = kind;
  r.window = s.window;
  r.message = message;
  r.wParam = wParam;
  r.lParam = lParam;
  r.senderProcess = GetCurrentProcessId();
  return r;
}

// The request's payload for a message with a buffer; false for a buffer
// that does not cross (the last error set).
bool BuildPayload(PayloadKind kind, WPARAM wParam, LPARAM lParam, std::string& payload) {
  switch (kind) {
    case kTextBuffer:
      if (wParam > kMaxPayload) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      return true;
    case kText:
      if (lParam) payload.assign(reinterpret_cast<const char*>(lParam), strlen(reinterpret_cast<const char*>(lParam)) + 1);
      break;
    case kCopyData:
      if (lParam) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (cds->cbData && !cds->lpData) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return false;
        }
        CopyDataHeader h{cds->dwData, cds->cbData, 0};
        payload.assign(reinterpret_cast<const char*>(&h), sizeof(h));
        payload.append(static_cast<const char*>(cds->lpData), cds->cbData);
      }
      break;
    case kNoPayload:
      break;
  }
  if (payload.size() > kMaxPayload) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Sets the last error for a call that did not answer and forgets a window
// that is gone.
bool Failed(HWND hwnd, CallResult r) {
  if (r == CallResult::kTimeout) {
    SetLastError(ERROR_TIMEOUT);
  } else {
    MarkGone(hwnd);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  }
  return false;
}

bool Answered(HWND hwnd, const WireReply& reply) {
  if (reply.status == kDone) return true;
  if (reply.status == kNoWindow) {
    MarkGone(hwnd);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  } else if (reply.status == kQueueFull) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  return false;
}

enum class QueryResult { kKnown, kNoWindow, kProcessGone, kNoAnswer };

QueryResult Query(const StandIn& s, HWND hwnd, RemoteInfo& info) {
  WireRequest request = NewRequest(kQuery, s, 0, 0, 0);
  WireReply reply;
  std::string payload;
  CallResult r = Call(s, request, "", reply, payload, true, kQuickCallTimeout);
  if (r != CallResult::kAnswered) {
    Failed(hwnd, r);
    return r == CallResult::kGone ? QueryResult::kProcessGone : QueryResult::kNoAnswer;
  }
  if (!Answered(hwnd, reply)) return reply.status == kNoWindow ? QueryResult::kNoWindow : QueryResult::kNoAnswer;
  WindowInfo wi;
  if (payload.size() < sizeof(wi)) return QueryResult::kNoAnswer;
  memcpy(&wi, payload.data(), sizeof(wi));
  if (sizeof(wi) + static_cast<uint64_t>(wi.classLength) + wi.titleLength != payload.size()) {
    return QueryResult::kNoAnswer;
  }
  info.processId = wi.processId;
  info.threadId = wi.threadId;
  info.style = wi.style;
  info.exStyle = wi.exStyle;
  info.id = static_cast<LONG_PTR>(wi.id);
  info.className = payload.substr(sizeof(wi), wi.classLength);
  info.title = payload.substr(sizeof(wi) + wi.classLength);
  return QueryResult::kKnown;
}

}  // namespace

bool IsRemoteWindow(HWND hwnd) {
  if (!hwnd) return false;
  StandIns& s = StandInTable();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.byHandle.count(reinterpret_cast<uintptr_t>(hwnd)) != 0;
}

bool QueryRemoteWindow(HWND hwnd, RemoteInfo& info) {
  StandIn s;
  if (!StandInOf(hwnd, s) || s.gone) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return Query(s, hwnd, info) == QueryResult::kKnown;
}

bool SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout,
                       LRESULT& result) {
  result = 0;
  StandIn s;
  if (!StandInOf(hwnd, s) || s.gone) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  PayloadKind kind;
  if (!PayloadKindFor(message, kind)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::string payload;
  if (!BuildPayload(kind, wParam, lParam, payload)) return false;
  WireRequest request = NewRequest(kSend, s, message, wParam, lParam);
  request.payloadKind = kind;
  request.payloadSize = static_cast<uint32_t>(payload.size());
  WireReply reply;
  std::string answer;
  CallResult r = Call(s, request, payload, reply, answer, (flags & SMTO_BLOCK) != 0, timeout);
  if (r != CallResult::kAnswered) return Failed(hwnd, r);
  if (!Answered(hwnd, reply)) return false;
  result = static_cast<LRESULT>(reply.result);
  if (kind == kTextBuffer && lParam && !answer.empty()) {
    memcpy(reinterpret_cast<char*>(lParam), answer.data(), std::min<size_t>(answer.size(), wParam));
  }
  return true;
}

bool PostRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StandIn s;
  if (!StandInOf(hwnd, s) || s.gone) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  PayloadKind kind;
  if (!PayloadKindFor(message, kind) || kind != kNoPayload) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  WireRequest request = NewRequest(kPost, s, message, wParam, lParam);
  WireReply reply;
  std::string answer;
  CallResult r = Call(s, request, "", reply, answer, true, kQuickCallTimeout);
  if (r != CallResult::kAnswered) return Failed(hwnd, r);
  return Answered(hwnd, reply);
}

HWND StandInFor(const PublishedWindow& window, bool verify) {
  StandIns& s = StandInTable();
  auto key = std::make_tuple(window.processId, window.token, window.window);
  HWND hwnd = nullptr;
  StandIn known;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.byKey.find(key);
    if (it != s.byKey.end()) {
      hwnd = it->second;
      known = s.byHandle[reinterpret_cast<uintptr_t>(hwnd)];
    } else {
      hwnd = NewWindowHandle();
      known = StandIn{window.processId, window.token, window.window, window.dir, false};
      s.byKey.emplace(key, hwnd);
      s.byHandle.emplace(reinterpret_cast<uintptr_t>(hwnd), known);
    }
  }
  if (!verify) return known.gone ? nullptr : hwnd;
  // Asked even for a window known to be gone: the answer tells whether its
  // files are stale (a dead process's are removed by the call).
  RemoteInfo info;
  QueryResult r = Query(known, hwnd, info);
  if (r == QueryResult::kKnown) return known.gone ? nullptr : hwnd;
  if (r == QueryResult::kNoWindow) {
    // The window went while its file stayed: the file is stale.
    char name[16];
    snprintf(name, sizeof(name), "%08x", window.window);
    UnlinkBeneath(window.dir + "/" + std::to_string(window.processId) + "-" + window.token + "-" + name + ".win");
  }
  return nullptr;
}

}  // namespace mfp::user
