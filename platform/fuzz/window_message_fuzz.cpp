// Fuzz target: the window-message protocol between processes, both ends.
// - As the receiving process: hostile requests, written to the socket of a
//   window of this process whose thread runs its message loop. Whatever
//   arrives, the connection is answered with one well-formed reply or
//   closed, the window's procedure gets only buffers of the sizes they
//   claim, and the process goes on serving.
// - As the calling process: a stand-in for a window of a made-up process
//   whose socket answers every call with bytes from the input. Whatever it
//   answers, the calls fill only the caller's buffers, texts terminated.
// Input: a control byte (its top bit picks the end), then the bytes.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fuzz_root.h"
#include "remote.h"
#include "remote_protocol.h"
#include "win/messages.h"
#include "win/system.h"
#include "win/user.h"

using namespace mfp::user;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// ---- The receiving end ----

HWND g_window = nullptr;
std::string g_socket;  // this process's window socket

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      // Every byte the record claims is read.
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!cds) return 0;
      unsigned sum = 0;
      for (DWORD i = 0; i < cds->cbData; ++i) sum += static_cast<const BYTE*>(cds->lpData)[i];
      return sum;
    }
    case WM_CLOSE:
    case WM_SYSCOMMAND:
      return 0;  // the window stays for the next input
    default:
      // Whatever else arrives gets the default processing, as a window's
      // procedure passes on what it does not handle.
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// The window and its thread, which runs the message loop for good (a
// posted WM_QUIT does not end it).
void StartWindow() {
  std::mutex mutex;
  std::condition_variable ready;
  bool created = false;
  std::thread([&] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.lpszClassName = "FuzzWindow";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "FuzzWindow", "fuzz", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    {
      std::lock_guard<std::mutex> lock(mutex);
      g_window = hwnd;
      created = true;
    }
    ready.notify_one();
    MSG m;
    for (;;) {
      if (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    }
  }).detach();
  std::unique_lock<std::mutex> lock(mutex);
  ready.wait(lock, [&] { return created; });
  if (!g_window) std::abort();
  g_socket = EnsureListening() + "/" + std::to_string(GetCurrentProcessId()) + "-" + ProcessToken() + ".sock";
}

const uint32_t kMessages[] = {WM_GETTEXT, WM_SETTEXT, WM_COPYDATA, WM_GETTEXTLENGTH, WM_USER, WM_NULL,
                              WM_CLOSE,   WM_DESTROY, WM_QUIT,     WM_TIMER,         WM_CREATE};

// Reads until the peer closes; false when nothing more came for 10 s.
bool ReadToEnd(int fd, std::string& out) {
  char chunk[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return true;
    out.append(chunk, static_cast<size_t>(n));
  }
}

void HostileRequest(uint8_t control, const uint8_t* data, size_t size) {
  std::string request(reinterpret_cast<const char*>(data), size);
  WireRequest r{};
  std::memcpy(&r, request.data(), std::min(request.size(), sizeof r));
  // Fix-ups the control byte asks for, so that most requests get past the
  // header: a right magic and version, this window, a listed message with
  // its payload kind, the payload size that follows.
  if (control & 1) {
    r.magic = kRequestMagic;
    r.version = kWireVersion;
    if (r.kind < kSend || r.kind > kQuery) r.kind = static_cast<uint16_t>(r.kind % 3 + 1);
  }
  if (control & 2) r.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_window));
  if (control & 4) {
    r.message = kMessages[r.message % (sizeof kMessages / sizeof kMessages[0])];
    PayloadKind kind;
    if (PayloadKindFor(r.message, kind)) r.payloadKind = kind;
    if (r.message == WM_GETTEXT) r.wParam %= 70000;
  }
  if (control & 8) r.payloadSize = static_cast<uint32_t>(request.size() > sizeof r ? request.size() - sizeof r : 0);
  if (request.size() < sizeof r) request.resize(sizeof r);
  std::memcpy(request.data(), &r, sizeof r);

  const int fd = ConnectSocket(g_socket);
  if (fd < 0) std::abort();
  WriteAll(fd, request.data(), request.size());
  shutdown(fd, SHUT_WR);
  std::string reply;
  const bool ended = ReadToEnd(fd, reply);
  close(fd);
  Check(ended);  // every connection is answered or closed, never left open
  if (reply.empty()) return;
  WireReply head;
  Check(reply.size() >= sizeof head);
  std::memcpy(&head, reply.data(), sizeof head);
  Check(head.magic == kReplyMagic && head.payloadSize == reply.size() - sizeof head);
  // Only a query and WM_GETTEXT answer bytes, the text within its buffer.
  if (head.payloadSize)
    Check(head.status == kDone && (r.kind == kQuery || (r.kind == kSend && r.message == WM_GETTEXT &&
                                                        head.payloadSize <= r.wParam)));
}

// ---- The calling end ----

// A made-up process's socket: each connection gets the next reply.
class FakePeer {
 public:
  FakePeer(const std::string& path, std::vector<std::string> replies) : replies_(std::move(replies)) {
    listen_ = ListenSocket(path);
    if (listen_ < 0 || pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakePeer() {
    const char x = 'x';
    if (write(stop_[1], &x, 1) != 1) std::abort();
    thread_.join();
    close(listen_);
    close(stop_[0]);
    close(stop_[1]);
  }

 private:
  void Serve() {
    size_t next = 0;
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // The request is read whole first, as a process does.
      WireRequest r{};
      size_t got = 0;
      while (got < sizeof r) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      std::vector<char> payload(got == sizeof r ? std::min<uint32_t>(r.payloadSize, kMaxPayload) : 0);
      for (size_t at = 0; at < payload.size();) {
        const ssize_t n = read(fd, payload.data() + at, payload.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      if (next < replies_.size()) WriteAll(fd, replies_[next].data(), replies_[next].size());
      ++next;
      close(fd);
    }
  }

  std::vector<std::string> replies_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// The replies: each a control byte, a length byte and that many bytes;
// the control byte fixes up the header (right magic, status done, the
// payload size that follows).
std::vector<std::string> Replies(const uint8_t* data, size_t size) {
  std::vector<std::string> replies;
  size_t at = 0;
  while (at + 2 <= size && replies.size() < 16) {
    const uint8_t control = data[at], length = data[at + 1];
    at += 2;
    std::string reply(reinterpret_cast<const char*>(data + at), std::min<size_t>(length, size - at));
    at += reply.size();
    if (control & 7) {
      if (reply.size() < sizeof(WireReply)) reply.resize(sizeof(WireReply));
      WireReply head;
      std::memcpy(&head, reply.data(), sizeof head);
      if (control & 1) head.magic = kReplyMagic;
      if (control & 2) head.status = kDone;
      if (control & 4) head.payloadSize = static_cast<uint32_t>(reply.size() - sizeof head);
      std::memcpy(reply.data(), &head, sizeof head);
    }
    replies.push_back(std::move(reply));
  }
  return replies;
}

// A text of `room` bytes that a call answered `length` characters of:
// they lie inside it, terminated.
void CheckText(const std::unique_ptr<char[]>& text, size_t room, long long length) {
  if (room == 0 || length == 0) return;
  Check(length > 0 && static_cast<size_t>(length) < room && text[static_cast<size_t>(length)] == '\0');
}

void HostileReplies(uint8_t control, const uint8_t* data, size_t size) {
  static unsigned serial = 0;
  PublishedWindow w;
  w.processId = 1;  // a process that never listens here
  char token[17];
  std::snprintf(token, sizeof token, "f%015x", ++serial);  // a fresh stand-in for every input
  w.token = token;
  w.window = 0x100;
  w.className = "FuzzPeer";
  w.title = "peer";
  w.dir = PublishFolder();
  const std::string path = w.dir + "/1-" + w.token + ".sock";
  FakePeer peer(path, Replies(data, size));
  HWND hwnd = StandInFor(w, false);
  Check(hwnd != nullptr);

  const size_t room = control & 0x3F;
  std::unique_ptr<char[]> text(new char[room ? room : 1]);
  std::memset(text.get(), 'x', room ? room : 1);
  CheckText(text, room, GetWindowTextA(hwnd, text.get(), static_cast<int>(room)));
  std::memset(text.get(), 'x', room ? room : 1);
  DWORD_PTR result = 0;
  // WM_GETTEXT copies back by count (binary data too), never past the
  // buffer it names.
  SendMessageTimeoutA(hwnd, WM_GETTEXT, room, reinterpret_cast<LPARAM>(text.get()), SMTO_BLOCK, 2000, &result);
  SendMessageTimeoutA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("title"), SMTO_BLOCK, 2000, &result);
  BYTE bytes[3] = {1, 2, 3};
  COPYDATASTRUCT cds{7, sizeof bytes, bytes};
  SendMessageTimeoutA(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_BLOCK, 2000, &result);
  PostMessageA(hwnd, WM_USER, 1, 2);
  IsWindowVisible(hwnd);
  GetWindowLongA(hwnd, GWL_STYLE);
  std::memset(text.get(), 'x', room ? room : 1);
  CheckText(text, room, GetClassNameA(hwnd, text.get(), static_cast<int>(room)));
  unlink(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeRoot();
  StartWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 0x80) HostileReplies(data[0], data + 1, size - 1);
  else HostileRequest(data[0], data + 1, size - 1);
  return 0;
}
