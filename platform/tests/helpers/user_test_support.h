// Shared pieces of the window and message tests: a window class whose
// procedure records every message it gets, and a fixture with a fresh root.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "test_support.h"
#include "win/errors.h"
#include "win/user.h"

namespace mfp::test {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message a recording window receives, in order, from any thread.
class MessageLog {
 public:
  static MessageLog& Get() {
    static MessageLog log;
    return log;
  }
  void Add(const Recorded& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(r);
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }
  std::vector<Recorded> Entries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  // The messages, of the given window (NULL: any) and among `only` (empty:
  // all), in order.
  std::vector<UINT> Messages(HWND hwnd = nullptr, const std::vector<UINT>& only = {}) {
    std::vector<UINT> out;
    for (const Recorded& r : Entries()) {
      if (hwnd && r.hwnd != hwnd) continue;
      if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
      out.push_back(r.message);
    }
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<Recorded> entries_;
};

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog::Get().Add(Recorded{hwnd, message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr const char* kRecorderClass = "UserTestRecorder";

class UserFixture : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    MessageLog::Get().Clear();
    RegisterProc(kRecorderClass, RecordingProc, 16);
  }

  // Registers a class once per process (a test program that runs several
  // tests keeps it).
  static void RegisterProc(const char* name, WNDPROC proc, int extraBytes = 0) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.lpszClassName = name;
    if (!RegisterClassA(&wc)) {
      ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    }
  }

  static HWND TopLevel(const char* title = "top", DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowExA(0, kRecorderClass, title, style, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
  }
  static HWND Child(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowExA(0, kRecorderClass, "child", style, 5, 6, 50, 40, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
};

}  // namespace mfp::test
