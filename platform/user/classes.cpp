// Window classes: registration, lookup by name or atom, class longs.
#include "atoms.h"
#include "remote.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/strings.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// Keeps window classes in the shared window table and answers the class calls of the Windows API
// over it. Registration takes a number from the user's atom table, builds a record and adds it
// under the window lock. Lookups first turn a name or atom into case-folded text with ClassKey,
// then search the table with that lock held. Class longs reach the record through a window instead
// of a name. Platform classes enter by the same path, from registrars collected beforehand and run
// once by EnsurePlatformClasses.
constexpr int kMaxExtraBytes = 4096;

// Null counts as an atom too, since its upper bits are zero, so callers test for null first.
bool IsAtomName(LPCSTR name) { return IS_INTRESOURCE(name); }

// Stores the class's menu name: an integer id as it is, text copied.
void SetMenuName(WindowClass& c, LPCSTR menuName) {
  // An integer id is kept in the pointer itself and older text is dropped. A string is copied, so
  // the caller's buffer may go away; menuName then points into menuNameText, and the two have to
  // change together.
  if (!menuName || IS_INTRESOURCE(menuName)) {
    c.menuNameText.clear();
    c.menuName = menuName;
  } else {
    c.menuNameText = menuName;
    c.menuName = c.menuNameText.c_str();
  }
}

// The atom is taken before the window lock and is not given back when the class turns out to exist
// already. Program and platform classes are checked for duplicates apart, so a program may
// register its own class under the name of a platform one.
ATOM Register(const WNDCLASSEXA& wc, bool platformClass, bool dialogClass) {
  if (!wc.lpszClassName || IsAtomName(wc.lpszClassName) || !*wc.lpszClassName || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0 || wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ATOM atom = AtomOfName(wc.lpszClassName, true);
  // The last error is the one AtomOfName left, for example for a name over 255 bytes.
  if (!atom) return 0;
  auto c = std::make_shared<WindowClass>();
  c->name = wc.lpszClassName;
  c->folded = Fold(wc.lpszClassName);
  c->atom = atom;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->clsExtraBytes = wc.cbClsExtra;
  c->wndExtraBytes = wc.cbWndExtra;
  c->instance = ProgramInstance(wc.hInstance);
  c->icon = wc.hIcon;
  c->iconSmall = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  SetMenuName(*c, wc.lpszMenuName);
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  c->platformClass = platformClass;
  c->dialogClass = dialogClass;
  bool global = platformClass || (wc.style & CS_GLOBALCLASS);

  std::lock_guard<WindowMutex> lock(WindowLock());
  for (const auto& other : Table().classes) {
    if (other->folded != c->folded || other->platformClass != platformClass) continue;
    bool otherGlobal = other->platformClass || (other->style & CS_GLOBALCLASS);
    // A global class clashes with another global one of whatever module; a local class clashes
    // only with a local one of the same instance. A local and a global class of one name can
    // therefore stand side by side, and FindClassLocked picks between them.
    if (global ? otherGlobal : (!otherGlobal && other->instance == c->instance)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  Table().classes.push_back(c);
  return atom;
}

std::shared_ptr<WindowClass> ClassOfWindow(HWND hwnd) {
  std::shared_ptr<Window> w = GetWindowRecord(hwnd);
  return w ? w->cls : nullptr;
}

// The name and menu name handed out point into the record and are not copies, so they hold no
// longer than the record and its menu text do. cbSize stays as the caller has it.
void FillClassInfo(const WindowClass& c, WNDCLASSEXA& wc) {
  wc.style = c.style;
  wc.lpfnWndProc = c.proc;
  wc.cbClsExtra = c.clsExtraBytes;
  wc.cbWndExtra = c.wndExtraBytes;
  wc.hInstance = c.platformClass ? nullptr : c.instance;
  wc.hIcon = c.icon;
  wc.hCursor = c.cursor;
  wc.hbrBackground = c.background;
  wc.lpszMenuName = c.menuName;
  wc.lpszClassName = c.name.c_str();
  wc.hIconSm = c.iconSmall;
}

// Reads or writes a class long; `write` null only reads. The 32-bit forms
// (`narrow`) refuse the procedure, the module and the menu name, and cut
// the rest to 32 bits.
bool ClassLong(HWND hwnd, int index, bool narrow, const LONG_PTR* write, LONG_PTR& old) {
  std::shared_ptr<WindowClass> c = ClassOfWindow(hwnd);
  if (!c) return false;
  if (narrow && (index == GCL_WNDPROC || index == GCL_HMODULE || index == GCL_MENUNAME)) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  std::lock_guard<WindowMutex> lock(WindowLock());
  // Indexes from zero up address the class's extra bytes; the negative ones below name fields.
  if (index >= 0) return ExchangeExtraBytes(c->extra, index, narrow, write, old);
  switch (index) {
    case GCLP_MENUNAME:
      old = reinterpret_cast<LONG_PTR>(c->menuName);
      if (write) SetMenuName(*c, reinterpret_cast<LPCSTR>(*write));
      break;
    case GCLP_HBRBACKGROUND:
      ExchangeField(c->background, write, old);
      break;
    case GCLP_HCURSOR:
      ExchangeField(c->cursor, write, old);
      break;
    case GCLP_HICON:
      ExchangeField(c->icon, write, old);
      break;
    case GCLP_HICONSM:
      ExchangeField(c->iconSmall, write, old);
      break;
    case GCLP_HMODULE:
      ExchangeField(c->instance, write, old);
      break;
    case GCLP_WNDPROC:
      ExchangeField(c->proc, write, old);
      break;
    case GCL_CBWNDEXTRA:
      // Checked before the exchange, with the limits Register uses, so a refused write leaves the
      // old value in place.
      if (write && (*write < 0 || *write > kMaxExtraBytes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      ExchangeField(c->wndExtraBytes, write, old);
      break;
    case GCL_STYLE:
      ExchangeField(c->style, write, old);
      break;
    case GCL_CBCLSEXTRA:  // the bytes exist already
    case GCW_ATOM:
      // The atom is tied to the class's name, so like the extra size it can be read but not
      // replaced.
      if (write) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
      }
      old = index == GCW_ATOM ? c->atom : c->clsExtraBytes;
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return false;
  }
  // Keeps the low 32 bits with their sign: 0xFFFFFFFF becomes -1.
  if (narrow) old = static_cast<LONG>(old);
  return true;
}

}  // namespace

// Gives the text under which classes are compared, so a name and its atom find the same class.
// Atom 0xC002, for example, is entry 2 of the atom table, whose name is then folded. False for
// null and for an atom without a name.
bool ClassKey(LPCSTR name, std::string& folded) {
  if (!name) return false;
  if (!IsAtomName(name)) {
    folded = Fold(name);
    return true;
  }
  // An atom stands for its name in the user's atom table.
  std::string text;
  if (!NameOfAtom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)), text)) return false;
  folded = Fold(text.c_str());
  return true;
}

// The caller holds the window lock and passes an instance already put through ProgramInstance, the
// form the records hold. A local class of that instance wins wherever it stands in the list;
// failing that, the first global class, then the first platform class, else null.
std::shared_ptr<WindowClass> FindClassLocked(const std::string& folded, HINSTANCE instance) {
  std::shared_ptr<WindowClass> global, platform;
  for (const auto& c : Table().classes) {
    if (c->folded != folded) continue;
    if (c->platformClass) {
      if (!platform) platform = c;
    } else if (c->style & CS_GLOBALCLASS) {
      if (!global) global = c;
    } else if (c->instance == instance) {
      return c;
    }
  }
  return global ? global : platform;
}

ATOM RegisterPlatformClass(const WNDCLASSEXA& wc, bool dialogClass) { return Register(wc, true, dialogClass); }

namespace {
// Created on first use, so static initialisers in other source files can add to it in whatever
// order they run.
std::vector<void (*)()>& Registrars() {
  static auto* registrars = new std::vector<void (*)()>;
  return *registrars;
}
}  // namespace

// Returns true so that a namespace-scope constant can be initialised with the call, which runs it
// during static initialisation. A registrar added after EnsurePlatformClasses has done its work is
// not run.
bool AddPlatformClassRegistrar(void (*registrar)()) {
  Registrars().push_back(registrar);
  return true;
}

// A second thread arriving while the registrars run waits for them to finish. A registrar must not
// call this itself, as it would wait for its own end.
void EnsurePlatformClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (void (*registrar)() : Registrars()) registrar();
  });
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClassEx) {
  if (!lpWndClassEx || lpWndClassEx->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*lpWndClassEx, false, false);
}

extern "C" ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The values follow the member order of WNDCLASSEXA. The small icon comes last; the older
  // structure has none, so it is null.
  WNDCLASSEXA wc{sizeof(WNDCLASSEXA),     lpWndClass->style,         lpWndClass->lpfnWndProc,
                 lpWndClass->cbClsExtra,  lpWndClass->cbWndExtra,    lpWndClass->hInstance,
                 lpWndClass->hIcon,       lpWndClass->hCursor,       lpWndClass->hbrBackground,
                 lpWndClass->lpszMenuName, lpWndClass->lpszClassName, nullptr};
  return Register(wc, false, false);
}

extern "C" BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  HINSTANCE instance = ProgramInstance(hInstance);
  std::string folded;
  if (!ClassKey(lpClassName, folded)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  std::lock_guard<WindowMutex> lock(WindowLock());
  auto& classes = Table().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    const WindowClass& c = **it;
    // Platform classes are passed over, so a program cannot remove one, even by its exact name.
    if (c.folded != folded || c.platformClass || c.instance != instance) continue;
    if (c.windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // The reference c and the iterator are dead after this, hence the immediate return. Others who
    // share the record keep it alive, and the name keeps its atom.
    classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

extern "C" BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  if (!lpwcx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string folded;
  std::shared_ptr<WindowClass> c;
  if (ClassKey(lpszClass, folded)) {
    std::lock_guard<WindowMutex> lock(WindowLock());
    c = FindClassLocked(folded, ProgramInstance(hInstance));
  }
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillClassInfo(*c, *lpwcx);
  // An atom is at least 0xC000, so it also serves as a true BOOL.
  return c->atom;
}

extern "C" BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  BOOL atom = GetClassInfoExA(hInstance, lpClassName, &wc);
  if (!atom) return FALSE;
  *lpWndClass = WNDCLASSA{wc.style,   wc.lpfnWndProc,   wc.cbClsExtra,    wc.cbWndExtra,   wc.hInstance,
                          wc.hIcon,   wc.hCursor,       wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName};
  return atom;
}

extern "C" int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  std::string name;
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    if (!QueryRemoteWindow(hWnd, info)) return 0;
    name = info.className;
  } else {
    std::shared_ptr<WindowClass> c = ClassOfWindow(hWnd);
    if (!c) return 0;
    name = c->name;
  }
  if (!lpClassName || nMaxCount <= 0) return 0;
  // Copies at most nMaxCount - 1 characters and ends the text. "SysListView32" with room for 8
  // gives "SysList", and the answer is 7, the length copied and not the full one.
  lstrcpynA(lpClassName, name.c_str(), nMaxCount);
  return lstrlenA(lpClassName);
}

// Zero stands both for a failure and for a stored value of zero.
extern "C" ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) {
  LONG_PTR old = 0;
  return ClassLong(hWnd, nIndex, false, nullptr, old) ? static_cast<ULONG_PTR>(old) : 0;
}

extern "C" ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  LONG_PTR old = 0;
  return ClassLong(hWnd, nIndex, false, &dwNewLong, old) ? static_cast<ULONG_PTR>(old) : 0;
}

extern "C" DWORD GetClassLongA(HWND hWnd, int nIndex) {
  LONG_PTR old = 0;
  return ClassLong(hWnd, nIndex, true, nullptr, old) ? static_cast<DWORD>(old) : 0;
}

extern "C" DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  // Widened with its sign, so -1 arrives in ClassLong as a 64-bit -1.
  LONG_PTR value = dwNewLong;
  LONG_PTR old = 0;
  return ClassLong(hWnd, nIndex, true, &value, old) ? static_cast<DWORD>(old) : 0;
}
