// Modules: LoadLibrary over dlopen, reference counted, with DllMain calls,
// exports by name and by ordinal, and Windows-style file names.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "process_startup.h"
#include "search_path.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/module.h"
#include "win/paths.h"

namespace mfp {
namespace {

// The exported loader calls work on one table of Module records keyed by handle. A load turns the
// name into a Linux path, reuses the record that has that path or opens the library with dlopen,
// and stores the new record before its DllMain runs. Queries by address compare link maps instead
// of names. FreeLibrary counts a record down and unloads it at zero, while the main program is a
// pinned record made on first need. The table is read and changed under the loader lock, and the
// text of a failed load is kept per thread.
typedef BOOL (*DllMainProc)(HINSTANCE, DWORD, LPVOID);

// The handle value of a module: a kernel object, so that module handles
// never collide with other handles and fit 32-bit slots.
class ModuleObject : public KernelObject {
 public:
  const char* Kind() const override { return "module"; }
};

// A record owns one dlopen reference however often the module was loaded; further loads only raise
// `references`, and Unload gives the one reference back with dlclose.
struct Module {
  HMODULE handle = nullptr;
  void* native = nullptr;  // dlopen handle
  // The identity of the loaded object: addresses and symbols are matched to a module by comparing
  // this pointer, not by path.
  struct link_map* map = nullptr;
  std::string linuxPath;
  std::string windowsPath;
  std::string stem;  // BuiltFileName of the name it was loaded by
  int references = 0;
  bool pinned = false;  // the main program
  // Null when the module has no DllMain of its own, was loaded with DONT_RESOLVE_DLL_REFERENCES,
  // or was not opened by LoadLibraryExA. Then neither attach nor detach is sent.
  DllMainProc entry = nullptr;
};

// Guards the module list; re-entrant because DllMain may load modules.
std::recursive_mutex& LoaderLock() {
  // Allocated and never deleted, so that code running from static destructors at exit can still
  // take the lock.
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

// References into a std::map stay valid while other entries come and go. LoadLibraryExA relies on
// this when a DllMain loads or frees further modules.
std::map<HMODULE, Module>& Modules() {
  static auto* modules = new std::map<HMODULE, Module>;
  return *modules;
}

// Set by failed loads only; a later successful load on the same thread leaves the old text in
// place.
thread_local std::string t_loadError;

// Resolves symbolic links, so that two names for one library compare equal in LoadLibraryExA. A
// path that can't be resolved comes back unchanged.
std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

bool IsElfFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x escape. A file shorter than four bytes is not ELF.
  bool elf = read(fd, magic, 4) == 4 && memcmp(magic, "\x7f" "ELF", 4) == 0;
  close(fd);
  return elf;
}

// True when `symbol` lies in the module itself rather than in one of its
// dependencies.
bool DefinedBy(const Module& m, void* symbol) {
  Dl_info info;
  struct link_map* owner = nullptr;
  return symbol && dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) && owner == m.map;
}

void* OwnSymbol(const Module& m, const char* name) {
  // dlsym on a handle also searches the library's dependencies. Without the ownership check, a
  // library that has no DllMain could be given the one of a library it links to.
  void* symbol = dlsym(m.native, name);
  return DefinedBy(m, symbol) ? symbol : nullptr;
}

// The Windows path a module answers: its own under the root, else the
// system directory and the name it was loaded by.
std::string WindowsPathFor(const std::string& linuxPath, const std::string& requested, const char* extension) {
  std::string own = WindowsPathOf(linuxPath);
  if (!own.empty()) return own;
  std::string name = LastComponent(requested);
  // For a library outside the root, a request for "FAX" with extension ".DLL" gives
  // C:\WINDOWS\SYSTEM\FAX.DLL, while "FAX.DRV" keeps its own extension.
  if (name.find('.') == std::string::npos) name += extension;
  return "C:\\WINDOWS\\SYSTEM\\" + name;
}

Module& MainProgram() {
  // The initializer runs once and adds the record to the table; later calls only look it up.
  // Callers hold the loader lock, and those that scan the table call this first so that the main
  // program is in it.
  static HMODULE handle = [] {
    Module m;
    m.handle = static_cast<HMODULE>(NewHandle(std::make_shared<ModuleObject>()));
    // A null name gives the handle of the program itself. Its dlsym searches reach the global
    // scope, which OwnSymbol narrows back to the program's own symbols.
    m.native = dlopen(nullptr, RTLD_NOW);
    dlinfo(m.native, RTLD_DI_LINKMAP, &m.map);
    m.linuxPath = RealPath("/proc/self/exe");
    const std::vector<std::string>& argv = ProgramArguments();
    std::string name = argv.empty() || argv[0].empty() ? LastComponent(m.linuxPath) : argv[0];
    m.windowsPath = WindowsPathFor(m.linuxPath, name, ".EXE");
    m.stem = BuiltFileName(name, FileKind::kProgram);
    m.references = 1;
    m.pinned = true;
    Modules().emplace(m.handle, m);
    return m.handle;
  }();
  return Modules().at(handle);
}

// A null handle means the main program, an unknown one gives null. The pointer is good only until
// the record is erased, so callers keep the loader lock while they use it.
Module* Lookup(HMODULE handle) {
  if (!handle) return &MainProgram();
  auto it = Modules().find(handle);
  return it == Modules().end() ? nullptr : &it->second;
}

void Unload(Module& m) {
  // Copied first because erase destroys `m`. The detach call has to come before dlclose, which may
  // unmap the code of DllMain; after this function the caller's reference is dangling.
  HMODULE handle = m.handle;
  if (m.entry) m.entry(handle, DLL_PROCESS_DETACH, nullptr);
  dlclose(m.native);
  Modules().erase(handle);
  CloseHandle(handle);
}

}  // namespace

std::string ModuleFileName(const char* name) { return name ? BuiltFileName(name, FileKind::kModule) : ""; }

bool FindModule(const char* name, std::string& linuxPath) {
  return FindOnSearchPath(name, FileKind::kModule, linuxPath);
}

// Takes no reference and sets no last error. Null also comes back for an address in a library that
// is loaded but has no record here.
HMODULE ModuleFromAddress(const void* address) {
  Dl_info info;
  struct link_map* owner = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  MainProgram();
  for (const auto& [handle, m] : Modules()) {
    if (m.map == owner) return handle;
  }
  return nullptr;
}

// Finds the module as ModuleFromAddress does but adds a reference, which the caller gives back
// with FreeLibrary. A library without a record gets one.
HMODULE HoldModuleAt(const void* address) {
  Dl_info info;
  struct link_map* owner = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || !info.dli_fname) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  MainProgram();
  for (auto& [handle, m] : Modules()) {
    if (m.map != owner) continue;
    if (!m.pinned) ++m.references;
    return handle;
  }
  // Loaded by a host's own dlopen: one more reference of the loader, so
  // the library stays while the module is held.
  void* native = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  // RTLD_NOLOAD never brings a library in: it gives a handle only if the library is still
  // resident, and null otherwise.
  if (!native) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // `entry` stays null: no attach is sent for this library here, so Unload will send no detach
  // either.
  Module m;
  m.native = native;
  m.map = owner;
  m.handle = static_cast<HMODULE>(NewHandle(std::make_shared<ModuleObject>()));
  m.linuxPath = RealPath(info.dli_fname);
  m.windowsPath = WindowsPathFor(m.linuxPath, LastComponent(m.linuxPath), ".DLL");
  m.stem = BuiltFileName(LastComponent(m.linuxPath).c_str(), FileKind::kModule);
  m.references = 1;
  HMODULE handle = m.handle;
  Modules().emplace(handle, std::move(m));
  return handle;
}

void* NativeModuleHandle(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  Module* m = Lookup(module);
  return m ? m->native : nullptr;
}

bool ModuleLinuxPath(HMODULE module, std::string& linuxPath) {
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  Module* m = Lookup(module);
  if (!m) return false;
  linuxPath = m->linuxPath;
  return true;
}

std::string LastModuleLoadError() { return t_loadError; }

}  // namespace mfp

extern "C" HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE, DWORD dwFlags) {
  using namespace mfp;
  std::string path;
  if (!lpLibFileName || !FindModule(lpLibFileName, path)) {
    t_loadError = "module not found";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  path = RealPath(path);
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  MainProgram();
  for (auto& [handle, m] : Modules()) {
    // A repeated load only raises the count: DllMain is not called again, and the record keeps the
    // stem and Windows path of the first load.
    if (m.linuxPath == path && !m.pinned) {
      ++m.references;
      return handle;
    }
  }
  // Checked ahead of dlopen so that a file of the wrong format gets its own error code instead of
  // the one for a missing dependency.
  if (!IsElfFile(path)) {
    t_loadError = path + ": not a shared library";
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
  // keeps the exports from satisfying the symbols of libraries loaded later.
  void* native = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!native) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* message = dlerror();
    t_loadError = message ? message : "dlopen failed";
    SetLastError(ERROR_MOD_NOT_FOUND);  // a dependency is missing or does not resolve
    return nullptr;
  }
  Module m;
  m.native = native;
  dlinfo(native, RTLD_DI_LINKMAP, &m.map);
  m.handle = static_cast<HMODULE>(NewHandle(std::make_shared<ModuleObject>()));
  m.linuxPath = path;
  m.windowsPath = WindowsPathFor(path, lpLibFileName, ".DLL");
  m.stem = BuiltFileName(lpLibFileName, FileKind::kModule);
  m.references = 1;
  if (!(dwFlags & DONT_RESOLVE_DLL_REFERENCES))
    m.entry = reinterpret_cast<DllMainProc>(OwnSymbol(m, "DllMain"));
  HMODULE handle = m.handle;
  // The record goes into the table before DllMain runs, so that DllMain can already use its own
  // handle, for instance with GetProcAddress.
  Module& stored = Modules().emplace(handle, std::move(m)).first->second;
  if (stored.entry && !stored.entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
    t_loadError = path + ": DllMain refused the load";
    Unload(stored);  // Windows also sends the detach after a refused attach
    // Set after Unload, because the detach call may itself change the last error.
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return handle;
}

extern "C" HMODULE LoadLibraryA(LPCSTR lpLibFileName) { return LoadLibraryExA(lpLibFileName, nullptr, 0); }

extern "C" BOOL FreeLibrary(HMODULE hLibModule) {
  using namespace mfp;
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  // Null is refused here, although Lookup would take it for the main program.
  Module* m = hLibModule ? Lookup(hLibModule) : nullptr;
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // With two references the first call leaves one and the second unloads. The pinned main program
  // is not counted, and freeing it simply succeeds.
  if (!m->pinned && --m->references == 0) Unload(*m);
  return TRUE;
}

extern "C" FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  using namespace mfp;
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  Module* m = Lookup(hModule);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const char* name = lpProcName;
  // A pointer value that fits 16 bits is an ordinal: 5 cast to LPCSTR asks for ordinal 5, and null
  // counts as ordinal 0. The module's own table, ended by an entry with a null name, turns it into
  // an export name.
  if (IS_INTRESOURCE(lpProcName)) {
    WORD ordinal = LOWORD(lpProcName);
    name = nullptr;
    auto* table = static_cast<const MfpOrdinalExport*>(OwnSymbol(*m, "mfp_export_ordinals"));
    for (; table && table->name; ++table) {
      if (table->ordinal == ordinal) {
        name = table->name;
        break;
      }
    }
  }
  void* symbol = name ? OwnSymbol(*m, name) : nullptr;
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

// Adds no reference, so the handle lasts only as long as someone else's. The main program is found
// by a null name only, since the scan skips pinned records.
extern "C" HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  using namespace mfp;
  std::lock_guard<std::recursive_mutex> lock(LoaderLock());
  if (!lpModuleName) return MainProgram().handle;
  MainProgram();
  std::string stem = BuiltFileName(lpModuleName, FileKind::kModule);
  for (const auto& [handle, m] : Modules()) {
    if (!m.pinned && m.stem == stem) return handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

extern "C" DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  using namespace mfp;
  std::string path;
  {
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    Module* m = Lookup(hModule);
    if (!m) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    path = m->windowsPath;
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The terminator needs room too. A path of 25 characters fits nSize 26 and returns 25; with
  // nSize 10 it is cut to 9 characters and a terminator, and returns 10, the full buffer size.
  if (path.size() >= nSize) {
    memcpy(lpFilename, path.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  memcpy(lpFilename, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

extern "C" DWORD LoadLibraryEx32W(LPCSTR lpszLibFile, DWORD, DWORD dwFlags) {
  HMODULE module = LoadLibraryExA(lpszLibFile, nullptr, dwFlags);
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(module));  // handle numbers fit 32 bits
}

extern "C" FARPROC GetProcAddress32W(DWORD hInstance32, LPCSTR lpszProc) {
  // Zero must be stopped here, because GetProcAddress would read a null handle as the main
  // program.
  if (!hInstance32) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return GetProcAddress(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(hInstance32)), lpszProc);
}

extern "C" BOOL FreeLibrary32W(DWORD hInstance32) {
  if (!hInstance32) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return FreeLibrary(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(hInstance32)));
}
