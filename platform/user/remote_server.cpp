// The receiving side of the window sockets: one thread per process accepts
// connections, reads each request whole and hands it on. Queries and posts
// are answered at once; a sent message goes into the queue of the thread
// that owns the window, which runs it in its message loop and writes the
// answer itself. No window procedure ever runs on this thread.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "queue.h"
#include "remote.h"
#include "remote_protocol.h"
#include "win/kobject.h"
#include "win/paths.h"
#include "win/root_files.h"
#include "win/system.h"
#include "window_table.h"

namespace mfp::user {
namespace {

constexpr auto kIdleLimit = std::chrono::seconds(30);  // a request must arrive whole by then
constexpr int kReplySendSeconds = 30;                  // a caller that stopped reading is given up

struct Server {
  std::mutex mutex;
  std::string root;
  std::string dir;
  int listenFd = -1;
  std::vector<int> retired;  // listeners of earlier roots, closed by the thread
  std::vector<std::string> sockets;
  int wake[2] = {-1, -1};
  bool running = false;
};

Server& TheServer() {
  static Server* s = new Server;  // outlives every static destructor
  return *s;
}

void RemoveSocketsAtExit() {
  Server& s = TheServer();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const std::string& path : s.sockets) UnlinkBeneath(path);
}

void Reply(int fd, uint32_t status, int64_t result, const std::string& payload) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  timeval limit{kReplySendSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  WireReply r{kReplyMagic, status, result, static_cast<uint32_t>(payload.size()), 0};
  if (WriteAll(fd, &r, sizeof(r))) WriteAll(fd, payload.data(), payload.size());
  close(fd);
}

// With WindowLock() held: a published window of this process by number.
std::shared_ptr<Window> PublishedLocked(uint32_t number) {
  std::shared_ptr<Window> w = LookupLocked(reinterpret_cast<HWND>(static_cast<uintptr_t>(number)));
  return w && w->published ? w : nullptr;
}

void HandleQuery(int fd, const WireRequest& r) {
  std::string payload;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = PublishedLocked(r.window);
    if (w) {
      WindowInfo info{};
      info.processId = GetCurrentProcessId();
      info.threadId = w->threadId;
      info.style = w->style;
      info.exStyle = w->exStyle;
      info.id = w->id;
      info.classLength = static_cast<uint16_t>(std::min<size_t>(w->cls->name.size(), 255));
      info.titleLength = static_cast<uint32_t>(std::min<size_t>(w->text.size(), kMaxPayload / 2));
      payload.assign(reinterpret_cast<const char*>(&info), sizeof(info));
      payload.append(w->cls->name, 0, info.classLength);
      payload.append(w->text, 0, info.titleLength);
    }
  }
  Reply(fd, payload.empty() ? kNoWindow : kDone, 0, payload);
}

std::shared_ptr<ThreadQueue> QueueOfPublished(uint32_t number) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = PublishedLocked(number);
  return w ? w->queue : nullptr;
}

void HandlePost(int fd, const WireRequest& r) {
  // A post carries no payload, so a message whose lParam points to memory
  // cannot cross as one (the calling side refuses it too): its lParam would
  // reach the window procedure as a pointer into this process.
  PayloadKind kind;
  if (!PayloadKindFor(r.message, kind) || kind != kNoPayload) return Reply(fd, kRefused, 0, "");
  std::shared_ptr<ThreadQueue> q = QueueOfPublished(r.window);
  uint32_t status = kNoWindow;
  if (q) {
    MSG m{reinterpret_cast<HWND>(static_cast<uintptr_t>(r.window)), r.message, static_cast<WPARAM>(r.wParam),
          static_cast<LPARAM>(r.lParam), GetTickCount(), POINT{0, 0}};
    std::lock_guard<std::mutex> lock(WaitMutex());
    status = PostLocked(*q, m) ? kDone : q->alive ? kQueueFull : kNoWindow;
  }
  Reply(fd, status, 0, "");
}

// What a sent message's buffers live in until its answer is written.
struct RemoteCall {
  int fd = -1;
  PayloadKind kind = kNoPayload;
  uint64_t wParam = 0;
  bool hasBuffer = false;
  std::string buffer;
  COPYDATASTRUCT copyData{};
};

void HandleSend(int fd, const WireRequest& r, std::string payload) {
  PayloadKind expected;
  if (!PayloadKindFor(r.message, expected) || expected != r.payloadKind) return Reply(fd, kRefused, 0, "");
  auto call = std::make_shared<RemoteCall>();
  call->fd = fd;
  call->kind = expected;
  call->wParam = r.wParam;
  LPARAM lParam = static_cast<LPARAM>(r.lParam);
  switch (expected) {
    case kTextBuffer:
      if (r.wParam > kMaxPayload || !payload.empty()) return Reply(fd, kRefused, 0, "");
      call->hasBuffer = r.lParam != 0;
      call->buffer.assign(std::max<uint64_t>(r.wParam, 1), '\0');
      lParam = call->hasBuffer ? reinterpret_cast<LPARAM>(call->buffer.data()) : 0;
      break;
    case kText:
      if (payload.empty()) {
        lParam = 0;
      } else if (payload.back() != '\0') {
        return Reply(fd, kRefused, 0, "");
      } else {
        call->buffer = std::move(payload);
        lParam = reinterpret_cast<LPARAM>(call->buffer.data());
      }
      break;
    case kCopyData:
      if (payload.empty()) {
        lParam = 0;
      } else {
        CopyDataHeader h;
        if (payload.size() < sizeof(h)) return Reply(fd, kRefused, 0, "");
        memcpy(&h, payload.data(), sizeof(h));
        if (h.cbData != payload.size() - sizeof(h)) return Reply(fd, kRefused, 0, "");
        call->buffer = std::move(payload);
        call->copyData = COPYDATASTRUCT{static_cast<ULONG_PTR>(h.dwData), h.cbData,
                                        h.cbData ? call->buffer.data() + sizeof(h) : nullptr};
        lParam = reinterpret_cast<LPARAM>(&call->copyData);
      }
      break;
    case kNoPayload:
      if (!payload.empty()) return Reply(fd, kRefused, 0, "");
      break;
  }
  std::shared_ptr<ThreadQueue> q = QueueOfPublished(r.window);
  auto m = std::make_shared<SentMessage>();
  m->hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(r.window));
  m->message = r.message;
  m->wParam = static_cast<WPARAM>(r.wParam);
  m->lParam = lParam;
  m->reply = [call](LRESULT result) {
    std::string out;
    if (call->kind == kTextBuffer && call->hasBuffer && result >= 0) {
      // The answer counts the bytes placed; the terminating byte comes too.
      out.assign(call->buffer, 0, std::min<uint64_t>(call->wParam, static_cast<uint64_t>(result) + 1));
    }
    Reply(call->fd, kDone, result, out);
  };
  bool queued = false;
  if (q) {
    std::lock_guard<std::mutex> lock(WaitMutex());
    queued = AddSentLocked(*q, m);
  }
  if (!queued) Reply(fd, kNoWindow, 0, "");
}

struct Pending {
  int fd;
  std::string data;
  Clock::time_point since;
};

// Reads what arrived; `complete` when the whole request is there, `broken`
// when the connection is to be dropped.
void ReadSome(Pending& p, bool& complete, bool& broken) {
  char chunk[65536];
  for (;;) {
    if (p.data.size() >= sizeof(WireRequest)) {
      WireRequest r;
      memcpy(&r, p.data.data(), sizeof(r));
      if (r.magic != kRequestMagic || r.version != kWireVersion || r.payloadSize > kMaxPayload ||
          (r.kind != kSend && r.kind != kPost && r.kind != kQuery)) {
        broken = true;
        return;
      }
      if (p.data.size() >= sizeof(r) + r.payloadSize) {
        complete = true;
        return;
      }
    }
    ssize_t n = read(p.fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      broken = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      return;
    }
    p.data.append(chunk, static_cast<size_t>(n));
  }
}

void Dispatch(Pending& p) {
  WireRequest r;
  memcpy(&r, p.data.data(), sizeof(r));
  std::string payload = p.data.substr(sizeof(r), r.payloadSize);
  switch (r.kind) {
    case kQuery:
      return HandleQuery(p.fd, r);
    case kPost:
      return HandlePost(p.fd, r);
    default:
      return HandleSend(p.fd, r, std::move(payload));
  }
}

void AcceptAll(int listenFd, std::vector<Pending>& pending) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
      close(fd);  // only the user's own processes talk to its windows
      continue;
    }
    pending.push_back(Pending{fd, {}, Clock::now()});
  }
}

void ServeLoop() {
  Server& s = TheServer();
  std::vector<Pending> pending;
  for (;;) {
    int listenFd;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      listenFd = s.listenFd;
      for (int fd : s.retired) close(fd);
      s.retired.clear();
    }
    std::vector<pollfd> fds{{s.wake[0], POLLIN, 0}, {listenFd, POLLIN, 0}};
    for (const Pending& p : pending) fds.push_back({p.fd, POLLIN, 0});
    size_t known = pending.size();
    int n = poll(fds.data(), fds.size(), pending.empty() ? -1 : 1000);
    if (n < 0) {
      if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (fds[0].revents) {
      char drain[64];
      while (read(s.wake[0], drain, sizeof(drain)) > 0) {
      }
    }
    Clock::time_point now = Clock::now();
    std::vector<Pending> keep;
    for (size_t i = 0; i < known; ++i) {
      Pending& p = pending[i];
      bool complete = false, broken = false;
      if (fds[2 + i].revents) ReadSome(p, complete, broken);
      if (!complete && !broken && now - p.since > kIdleLimit) broken = true;
      if (broken) {
        close(p.fd);
      } else if (complete) {
        Dispatch(p);
      } else {
        keep.push_back(std::move(p));
      }
    }
    pending.swap(keep);
    if (fds[1].revents & POLLIN) AcceptAll(listenFd, pending);
  }
}

}  // namespace

std::string EnsureListening() {
  Server& s = TheServer();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::string& root = RootDir();
  if (s.listenFd >= 0 && s.root == root) return s.dir;
  std::string dir = PublishFolder();
  std::string path = dir + "/" + std::to_string(GetCurrentProcessId()) + "-" + ProcessToken() + ".sock";
  if (!s.running && pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0) return "";
  int fd = ListenSocket(path);
  if (fd < 0) return "";
  if (!s.running) {
    s.listenFd = fd;
    try {
      std::thread(ServeLoop).detach();
    } catch (...) {
      s.listenFd = -1;
      close(fd);
      UnlinkBeneath(path);
      return "";
    }
    s.running = true;
    atexit(RemoveSocketsAtExit);
  } else {
    s.retired.push_back(s.listenFd);
    s.listenFd = fd;
    ssize_t n = write(s.wake[1], "x", 1);  // the thread picks the new listener up
    (void)n;
  }
  s.root = root;
  s.dir = dir;
  s.sockets.push_back(path);
  return dir;
}

}  // namespace mfp::user
