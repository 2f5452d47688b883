// Windows of other processes: publication, stand-in handles and messages
// over Unix-domain sockets. Internal to the platform.
//
// Every process that has a top-level window listens on
// <root>/run/windows/<pid>-<token>.sock (the token is random per process,
// so a reused pid never reaches an old socket) and keeps one file per
// top-level window beside it, <pid>-<token>-<window>.win, with the class
// and title (publish.cpp). Another process that finds a window there gets
// a stand-in handle of its own for it (remote_client.cpp); messages to the
// stand-in travel over a connection to that socket, one connection per
// call (remote_protocol.h), and the answer comes back on it. A process
// that died leaves a socket nobody listens on: connecting is refused, and
// whoever notices removes its files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/user.h"

namespace mfp::user {

// What another process tells about one of its windows.
struct RemoteInfo {
  DWORD processId = 0;
  DWORD threadId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  std::string className;
  std::string title;
};

// A window another process published.
struct PublishedWindow {
  DWORD processId = 0;
  std::string token;
  uint32_t window = 0;  // its handle in that process
  std::string className;
  std::string title;
  std::string dir;  // the folder of its files and socket
};

// True when the handle stands for another process's window.
bool IsRemoteWindow(HWND hwnd);

// Asks the window's process about it; false when the window or its
// process is gone (the stand-in then answers false at once from now on).
bool QueryRemoteWindow(HWND hwnd, RemoteInfo& info);

// Sends a message and waits for the answer (processing messages sent to
// the calling thread unless SMTO_BLOCK is in `flags`); false with the last
// error set when it could not be delivered or answered in `timeout` ms.
bool SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout,
                       LRESULT& result);
// Queues a message in the window's thread; false when it is gone.
bool PostRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Publishes a top-level window of this process, or brings its published
// title up to date.
void PublishWindow(HWND hwnd, const std::string& className, const std::string& title);
void UnpublishWindow(HWND hwnd);

// The windows other processes published under the current root.
std::vector<PublishedWindow> OtherProcessesWindows();

// The stand-in handle for a published window (the same one each time).
// With `verify` its process is asked first: null when the window is gone,
// and a dead process's files are removed.
HWND StandInFor(const PublishedWindow& window, bool verify);

// Removes every file of a process that no longer listens.
void RemoveProcessFiles(const std::string& dir, DWORD processId, const std::string& token);

// Starts listening for the windows of this process under the current root
// (once per root); answers the folder, or "" when it cannot.
std::string EnsureListening();

// This process's token (16 hex digits).
const std::string& ProcessToken();

// The folder of published windows under the current root (made on demand).
std::string PublishFolder();

}  // namespace mfp::user
