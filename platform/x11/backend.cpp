// The backend's entry (MfpOpenDisplay), its connection and its watcher.
//
// Xlib is used only by the threads whose windows are shown, inside `sync`,
// under the connection's lock. The watcher thread never calls Xlib: it
// polls the connection's descriptor and wakes the threads with windows, and
// then waits until one of them has synced before it polls again (the bytes
// stay in the socket until Xlib reads them).
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <set>
#include <thread>

#include "win/display.h"
#include "x11_display.h"

namespace mfp::x11 {
namespace {

std::thread watcher;
int stopPipe[2] = {-1, -1};
std::mutex syncedLock;
std::condition_variable syncedSignal;
uint64_t syncs = 0;  // guarded by syncedLock

// Every event queued by Xlib, each handled by the thread of its window
// (kept for that thread's next sync when it is another's).
void Pump(DWORD thread) {
  Connection& c = Link();
  std::deque<XEvent> mine;
  if (auto p = c.pending.find(thread); p != c.pending.end()) {
    mine.swap(p->second);
    c.pending.erase(p);
  }
  while (XPending(c.display)) {
    XEvent e;
    XNextEvent(c.display, &e);
    if (e.type == MappingNotify) {  // the keyboard's layout changed: keys are looked up anew
      XRefreshKeyboardMapping(&e.xmapping);
      continue;
    }
    HWND top = WindowOf(e.xany.window);
    if (!top) continue;
    DWORD owner = c.shown[top].thread;
    if (owner == thread) {
      mine.push_back(e);
    } else {
      c.pending[owner].push_back(e);
      mfp::WakeDisplayThread(owner);
    }
  }
  for (const XEvent& e : mine) HandleEvent(e);
}

void Sync(DWORD thread) {
  // A window procedure that waits for messages while the backend paints or
  // hands it input (an owner-drawn control's painter, say) does not sync
  // again inside.
  static thread_local bool syncing = false;
  if (syncing) return;
  syncing = true;
  Connection& c = Link();
  {
    std::lock_guard<std::recursive_mutex> lock(c.lock);
    Pump(thread);
    ReconcileWindows(thread);
    PaintWindows(thread);
    XFlush(c.display);
    // Painting and flushing may have read events: they are in Xlib's queue,
    // where poll() cannot see them.
    if (XEventsQueued(c.display, QueuedAlready) > 0) mfp::WakeDisplayThread(thread);
  }
  syncing = false;
  std::lock_guard<std::mutex> lock(syncedLock);
  ++syncs;
  syncedSignal.notify_all();
}

void Watch() {
  Connection& c = Link();
  int fd = ConnectionNumber(c.display);
  for (;;) {
    uint64_t before;
    {
      std::lock_guard<std::mutex> lock(syncedLock);
      before = syncs;
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (fds[0].revents & (POLLERR | POLLHUP)) {
      std::fprintf(stderr, "display: the X connection was lost\n");
      return;
    }
    std::set<DWORD> threads;
    {
      std::lock_guard<std::recursive_mutex> lock(c.lock);
      for (auto& [h, s] : c.shown) threads.insert(s.thread);
    }
    for (DWORD t : threads) mfp::WakeDisplayThread(t);
    std::unique_lock<std::mutex> lock(syncedLock);
    // A thread that shows nothing any more never syncs: look again after a while.
    syncedSignal.wait_for(lock, std::chrono::milliseconds(threads.empty() ? 50 : 1000),
                          [&] { return syncs != before; });
  }
}

// At the process's end: the watcher stops; the connection is left to the
// system to close (the server then drops its windows), as Xlib would end
// the program if the server were already gone.
void Close() {
  if (stopPipe[1] >= 0) {
    char b = 0;
    if (write(stopPipe[1], &b, 1) < 0) std::perror("display: stopping the watcher");
  }
  if (watcher.joinable()) watcher.join();
}

void Hidden(HWND hwnd) {
  Connection& c = Link();
  std::lock_guard<std::recursive_mutex> lock(c.lock);
  if (DropWindow(hwnd)) XFlush(c.display);
}

const DisplayBackend kBackend{Sync, Hidden, Close};

// The connection's failures are reported, never fatal to the program
// (Xlib's default handler would end it for a window already gone).
int ReportError(Display* display, XErrorEvent* e) {
  if (display != Link().display) return 0;  // another connection of the program: its own affair
  char text[128];
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "display: X error %s (request %d)\n", text, e->request_code);
  return 0;
}

}  // namespace

Connection& Link() {
  static Connection* c = new Connection;  // outlives every static destructor's call
  return *c;
}

}  // namespace mfp::x11

extern "C" __attribute__((visibility("default"))) const mfp::DisplayBackend* MfpOpenDisplay(const char* name) {
  using namespace mfp::x11;
  Connection& c = Link();
  c.display = XOpenDisplay(name);
  if (!c.display) {
    std::fprintf(stderr, "display: cannot open X display %s\n", name);
    return nullptr;
  }
  XSetErrorHandler(ReportError);
  c.screen = DefaultScreen(c.display);
  c.root = RootWindow(c.display, c.screen);
  c.visual = DefaultVisual(c.display, c.screen);
  c.depth = DefaultDepth(c.display, c.screen);
  if (c.visual->c_class != TrueColor || c.depth < 15) {
    std::fprintf(stderr, "display: X display %s is not a true-colour display\n", name);
    XCloseDisplay(c.display);
    c.display = nullptr;
    return nullptr;
  }
  c.wmProtocols = XInternAtom(c.display, "WM_PROTOCOLS", False);
  c.wmDeleteWindow = XInternAtom(c.display, "WM_DELETE_WINDOW", False);
  c.netWmName = XInternAtom(c.display, "_NET_WM_NAME", False);
  c.utf8String = XInternAtom(c.display, "UTF8_STRING", False);
  c.netWmWindowType = XInternAtom(c.display, "_NET_WM_WINDOW_TYPE", False);
  c.netWmWindowTypeDialog = XInternAtom(c.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  if (pipe(stopPipe) != 0) {
    XCloseDisplay(c.display);
    c.display = nullptr;
    return nullptr;
  }
  watcher = std::thread(Watch);
  return &kBackend;
}
