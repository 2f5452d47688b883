// The records behind window classes and windows, and the table that holds
// them. Internal to the platform (the dialog and control families build on
// it).
//
// Locking. WindowLock() guards the table and every field of the records.
// It is taken last: code that holds it never takes WaitMutex() and never
// calls a window procedure. Code that holds WaitMutex() may take it. Debug
// builds check both rules with assertions.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "win/user.h"

namespace mfp::user {

struct ThreadQueue;

struct WindowClass {
  std::string name;
  std::string folded;  // the name as classes are looked up
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtraBytes = 0;
  int wndExtraBytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;  // an integer resource id, or menuNameText
  std::string menuNameText;
  std::vector<BYTE> extra;
  bool platformClass = false;  // registered by the platform: found for every instance
  bool dialogClass = false;    // its windows keep a dialog procedure (DWLP_DLGPROC)
  int windows = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  std::shared_ptr<ThreadQueue> queue;  // of the owner thread
  DWORD threadId = 0;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // in z order, front first
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // control id of a child; the menu of a top-level window
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  RECT rect{};    // relative to the parent's client area (the screen for top-level windows)
  RECT client{};  // the client area, relative to the window's top left corner
  std::map<std::string, HANDLE> props;
  bool dialog = false;
  LONG_PTR dialogProc = 0;
  bool destroying = false;
  bool published = false;
};

struct WindowTable {
  std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
  std::vector<HWND> topLevel;  // front first
  std::vector<std::shared_ptr<WindowClass>> classes;
  HWND desktop = nullptr;
};

// The window lock: a mutex that, in debug builds, notes itself as a lock
// taken last (see mfp::NoteLastLockTaken) and asserts that a thread never
// takes it twice. Held with std::lock_guard<WindowMutex>.
class WindowMutex {
 public:
  void lock();
  void unlock();

 private:
  std::mutex mutex_;
};

WindowMutex& WindowLock();

// Debug builds: asserts that the calling thread may run a window procedure
// (it holds no lock that is taken last).
void AssertMayCallProcedure();
// Only with WindowLock() held.
WindowTable& Table();

// A new window handle: a 32-bit number that names nothing else in the life
// of the process (remote windows' stand-ins take theirs from it too).
HWND NewWindowHandle();

// With WindowLock() held: the record, or null.
std::shared_ptr<Window> LookupLocked(HWND hwnd);
// Takes the lock; null with ERROR_INVALID_WINDOW_HANDLE for an unknown handle.
// The desktop has a record (no thread, no procedure, the screen's size).
std::shared_ptr<Window> GetWindowRecord(HWND hwnd);

// The desktop window's handle (made on first use).
HWND DesktopHandle();
bool IsDesktop(HWND hwnd);

// With WindowLock() held: true when `ancestor` is a parent, grandparent ...
// of `hwnd`.
bool IsDescendantLocked(HWND ancestor, HWND hwnd);

// The case folding (Windows-1252) that class names, titles and property
// names are compared with.
std::string Fold(const char* text);

// The thread that owns a window, 0 for none.
DWORD OwnerThread(HWND hwnd);

// The window procedure of a window, or null when it is gone.
WNDPROC ProcedureOf(HWND hwnd);

// Calls the window's procedure (DefWindowProc when it has none) on the
// calling thread.
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Marks a window as a dialog: DWLP_DLGPROC then reads and writes `proc`,
// kept beside the extra bytes.
void SetDialogProcedure(HWND hwnd, LONG_PTR proc);

// Registers a class of the platform (controls, the dialog class): found
// for every instance handle, never refused to a CS_GLOBALCLASS class of
// the same name. `dialogClass` marks its windows as dialogs.
ATOM RegisterPlatformClass(const WNDCLASSEXA& wc, bool dialogClass);

// The platform's classes are registered on first need (their atoms live in
// the user's atom table, so not while the library loads): a family adds a
// registrar from a static initializer, and window creation runs every
// registrar once, before it looks for a class.
bool AddPlatformClassRegistrar(void (*registrar)());
void EnsurePlatformClasses();

// The folded name a class name or atom (MAKEINTATOM) stands for; false for
// NULL or an atom nobody registered.
bool ClassKey(LPCSTR name, std::string& folded);
// With WindowLock() held: the class of that folded name for an instance
// (its own, else a global one, else the platform's); null when none.
std::shared_ptr<WindowClass> FindClassLocked(const std::string& folded, HINSTANCE instance);

// Removes every window of a thread that ends, without messages (the
// thread can no longer receive them).
void ForgetThreadWindows(DWORD threadId);

// Reads a window or class long kept in a field into `old`, and with
// `write` sets it.
template <class T>
void ExchangeField(T& field, const LONG_PTR* write, LONG_PTR& old) {
  if constexpr (std::is_pointer_v<T>) {
    old = reinterpret_cast<LONG_PTR>(field);
    if (write) field = reinterpret_cast<T>(*write);
  } else {
    old = static_cast<LONG_PTR>(field);
    if (write) field = static_cast<T>(*write);
  }
}

// The same for extra bytes at `offset`: 4 bytes for the 32-bit forms
// (`narrow`), else 8. False (ERROR_INVALID_INDEX) past the end.
bool ExchangeExtraBytes(std::vector<BYTE>& bytes, int offset, bool narrow, const LONG_PTR* write, LONG_PTR& old);

// With WindowLock() held: the record, or null with ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> FindLocked(HWND hwnd);

// The instance handle that stands for "no instance": the main program.
HINSTANCE ProgramInstance(HINSTANCE given);

}  // namespace mfp::user
