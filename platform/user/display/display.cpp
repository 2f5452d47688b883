// The display seam: headless or a backend module, chosen once per process;
// the idle hook of the message waits; the key state of a backend's keys.
#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "../../kernel/search_path.h"
#include "../dialog/dialog_info.h"
#include "../queue.h"
#include "display_seam.h"
#include "win/display.h"
#include "win/kobject.h"
#include "win/thread.h"

namespace mfp::user {
namespace {

constexpr const char* kBackendModule = "libmfpx11.so";

std::atomic<uint64_t> changes{0};
std::array<std::atomic<bool>, 256> keysDown{};

bool AskedForHeadless() {
  const char* headless = std::getenv("MFP_HEADLESS");
  if (headless && *headless && std::strcmp(headless, "0") != 0) return true;
  return CurrentDialogDriver() != nullptr;  // a UI script answers the dialogs
}

// The backend module beside the platform library; null (headless) when it
// is missing or the display cannot be opened.
const DisplayBackend* OpenBackend() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || AskedForHeadless()) return nullptr;
  std::string path = PlatformLibDir().empty() ? kBackendModule : PlatformLibDir() + "/" + kBackendModule;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "display %s: no display backend (%s): headless\n", display, dlerror());
    return nullptr;
  }
  auto open = reinterpret_cast<OpenDisplayProc>(dlsym(module, kOpenDisplayEntry));
  const DisplayBackend* backend = open ? open(display) : nullptr;
  if (!backend) std::fprintf(stderr, "display %s: cannot be used: headless\n", display);
  return backend;  // the module stays loaded for the life of the process
}

const DisplayBackend* Backend() {
  static const DisplayBackend* backend = [] {
    const DisplayBackend* b = OpenBackend();
    if (b && b->close) std::atexit([] { Backend()->close(); });
    return b;
  }();
  return backend;
}

}  // namespace

void NoteWindowChange() { changes.fetch_add(1, std::memory_order_relaxed); }

void TakeKeyMessage(MSG& msg, HWND focus) {
  bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if (!(down || up) || !(msg.lParam & mfp::kKeyCarriesCharacter)) return;
  if (msg.wParam > 0 && msg.wParam < 256) SetKeyState(int(msg.wParam), down);
  // The side of a shift or control key stays in the key state; the message
  // carries the key (VK_SHIFT, VK_CONTROL), as on Windows.
  if (msg.wParam == VK_LSHIFT || msg.wParam == VK_RSHIFT) msg.wParam = VK_SHIFT;
  if (msg.wParam == VK_LCONTROL || msg.wParam == VK_RCONTROL) msg.wParam = VK_CONTROL;
  if (focus && IsWindow(focus)) msg.hwnd = focus;
}

void SetKeyState(int vk, bool down) {
  if (vk <= 0 || vk >= 256) return;
  keysDown[size_t(vk)] = down;
  // A side's key down or up moves the key itself: down while either side is.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) keysDown[VK_SHIFT] = keysDown[VK_LSHIFT] || keysDown[VK_RSHIFT];
  if (vk == VK_LCONTROL || vk == VK_RCONTROL)
    keysDown[VK_CONTROL] = keysDown[VK_LCONTROL] || keysDown[VK_RCONTROL];
}

void DisplayIdle() {
  if (const DisplayBackend* b = Backend()) b->sync(GetCurrentThreadId());
}

void DisplayWindowHidden(HWND hwnd) {
  if (const DisplayBackend* b = Backend()) b->hidden(hwnd);
}

bool WaitForDisplayInput() {
  if (!Backend()) return false;
  // Syncs first, then waits for input new since the loop's last look
  // (display input, messages, a timer falling due).
  WaitMessage();
  return true;
}

}  // namespace mfp::user

bool mfp::DisplayActive() { return mfp::user::Backend() != nullptr; }

void mfp::WakeDisplayThread(DWORD threadId) {
  std::shared_ptr<mfp::user::ThreadQueue> q = mfp::user::QueueOfThread(threadId);
  if (!q) return;
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  mfp::user::NoteChangeLocked(*q, QS_INPUT);
}

uint64_t mfp::WindowChanges() { return mfp::user::changes.load(std::memory_order_relaxed); }

// The high bit (a negative SHORT) while the key is down.
extern "C" SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey <= 0 || nVirtKey >= 256) return 0;
  return mfp::user::keysDown[static_cast<size_t>(nVirtKey)] ? static_cast<SHORT>(0x8000) : 0;
}

extern "C" SHORT GetAsyncKeyState(int vKey) { return GetKeyState(vKey); }
