// The program and module search path.
#include "search_path.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "module_names.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/paths.h"
#include "win/root_files.h"

namespace mfp {
namespace {

// Files and folders under the root are looked at by the root-file rules, so
// no link leads a program or module search out of it (and a link is never
// taken as the file itself); the build's and MFP_PATH's folders as they are.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  if (IsBeneathRoot(path)) return StatBeneath(path, st) == 0 && S_ISREG(st.st_mode);
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  if (IsBeneathRoot(path)) return IsFolderBeneath(path);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  // realpath fails when a component does not exist, so an empty result also means "not there".
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// A regular file `name` in `dir`, found without regard to case.
std::string FindInFolder(const std::string& dir, const std::string& name) {
  if (name.empty() || name == "." || name == "..") return "";
  std::string exact = dir + "/" + name;
  // The exact spelling wins over other case variants and spares the directory scan.
  if (IsRegularFile(exact)) return exact;
  DIR* d = IsBeneathRoot(dir) ? OpenDirBeneath(dir) : opendir(dir.c_str());
  if (!d) return "";
  std::string found;
  while (struct dirent* e = readdir(d)) {
    // Folders and other non-regular entries that match are passed over. Among several case
    // variants, the first one readdir returns is taken.
    if (strcasecmp(e->d_name, name.c_str()) == 0 && IsRegularFile(dir + "/" + e->d_name)) {
      found = dir + "/" + e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

const std::string& PlatformLibDir() {
  static const std::string dir = [] {
    Dl_info info{};
    // Looking up the address of this very function yields the library that contains it, wherever
    // it was loaded from. Links are resolved, so neighbouring folders are found beside the real
    // file.
    if (dladdr(reinterpret_cast<void*>(&PlatformLibDir), &info) && info.dli_fname) {
      std::string lib = RealPath(info.dli_fname);
      size_t slash = lib.rfind('/');
      if (slash != std::string::npos) return lib.substr(0, slash);
    }
    return std::string();
  }();
  return dir;
}

const std::string& PlatformBinDir() {
  static const std::string dir = [] {
    const std::string& lib = PlatformLibDir();
    // Empty when no such folder exists, and SearchFolders then leaves it out.
    return lib.empty() ? std::string() : RealPath(lib + "/../bin");
  }();
  return dir;
}

const std::string& ResourceDir() {
  static const std::string dir = [] {
    const std::string& lib = PlatformLibDir();
    if (lib.empty()) return std::string();
    // The folder named by the macro is tried first, and the first one that exists is kept for the
    // life of the process.
    for (const char* beside : {"/../" MFP_INSTALL_RESOURCEDIR, "/../resources"}) {
      std::string found = RealPath(lib + beside);
      if (!found.empty() && IsDirectory(found)) return found;
    }
    return std::string();
  }();
  return dir;
}

// The order of the result is the search priority. MFP_PATH is read on each call, so a change to it
// takes effect at the next search.
std::vector<std::string> SearchFolders(FileKind kind) {
  std::vector<std::string> folders;
  const std::string& own = kind == FileKind::kProgram ? PlatformBinDir() : PlatformLibDir();
  if (!own.empty()) folders.push_back(own);
  if (const char* extra = getenv("MFP_PATH")) {
    std::string list = extra;
    size_t start = 0;
    while (start <= list.size()) {
      size_t colon = list.find(':', start);
      if (colon == std::string::npos) colon = list.size();
      // Empty parts are skipped: "/a::/b" adds "/a" and "/b".
      if (colon > start) folders.push_back(list.substr(start, colon - start));
      start = colon + 1;
    }
  }
  std::string system;
  if (MapPath("C:\\WINDOWS\\SYSTEM", system)) folders.push_back(system);
  return folders;
}

std::string LastComponent(const std::string& name) {
  // The colon counts as a separator, so "C:x.exe" gives "x.exe". A name ending in a separator
  // gives an empty string.
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string BuiltFileName(const std::string& name, FileKind kind) {
  std::string stem = LastComponent(name);
  size_t dot = stem.rfind('.');
  // Only the last extension goes, and a leading dot is kept: "My.Tool.EXE" becomes "My.Tool", then
  // "my.tool", and for a module without a declared name "my.tool.so".
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  for (char& c : stem) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
  if (stem.empty()) return "";
  if (const char* declared = DeclaredBuiltName(stem, kind)) return declared;
  return kind == FileKind::kModule ? stem + ".so" : stem;
}

bool FindOnSearchPath(const char* name, FileKind kind, std::string& linuxPath) {
  std::string given = name ? LastComponent(name) : std::string();
  std::string built = name ? BuiltFileName(name, kind) : std::string();
  if (given.empty() || built.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // Only chooses the error code at the end. A missing folder does not stop the search, which goes
  // on along the search path with the bare name.
  bool folderMissing = false;
  if (std::string(name).find_first_of("\\/:") != std::string::npos) {
    std::string mapped;
    if (!MapPath(name, mapped)) return false;
    // A name with a path is tried as written first, then under its built name in the same folder.
    if (IsRegularFile(mapped)) {
      linuxPath = mapped;
      return true;
    }
    std::string dir = mapped.substr(0, mapped.rfind('/'));
    if (!IsDirectory(dir)) {
      folderMissing = true;
    } else if (std::string found = FindInFolder(dir, built); !found.empty()) {
      linuxPath = found;
      return true;
    }
  }
  for (const std::string& dir : SearchFolders(kind)) {
    // Both names are tried in one folder before the next, so an earlier folder wins even if it
    // holds only the name as given. linuxPath is written only on success.
    for (const std::string& candidate : {built, given}) {
      std::string found = FindInFolder(dir, candidate);
      if (!found.empty()) {
        linuxPath = found;
        return true;
      }
    }
  }
  SetLastError(folderMissing ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
  return false;
}

std::string WindowsPathOf(const std::string& linuxPath) {
  std::string root = RootDir();
  auto inside = [&](const std::string& r) {
    // Requires a slash right after the root and something behind it, so the root itself and a
    // sibling such as "<root>2/c" are both refused.
    return linuxPath.size() > r.size() + 1 && linuxPath.compare(0, r.size(), r) == 0 && linuxPath[r.size()] == '/';
  };
  if (!inside(root)) {
    root = RealPath(root);  // the path may have been resolved through links
    if (root.empty() || !inside(root)) return "";
  }
  std::string rest = linuxPath.substr(root.size() + 1);
  std::string out;
  // A one-letter first component is a drive: "c/A/b" becomes "C:\A\b", and "c" alone becomes
  // "C:\".
  if (rest.size() >= 1 && rest[0] >= 'a' && rest[0] <= 'z' && (rest.size() == 1 || rest[1] == '/')) {
    out = std::string(1, static_cast<char>(rest[0] & ~0x20)) + ":";
    rest = rest.size() > 1 ? rest.substr(1) : "/";
  } else if (rest.compare(0, 4, "unc/") == 0) {
    out = "\\";
    // Keeps the slash after "unc", so "unc/server/share" becomes "\\server\share" with the
    // backslash already in out.
    rest = rest.substr(3);
  } else {
    return "";
  }
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  return out + rest;
}

}  // namespace mfp
