// Windows path normalisation and the mapping onto the private root folder.
#include "win/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "win/errors.h"
#include "win/process.h"
#include "win/root_files.h"
#include "win/strings.h"

namespace mfp {
namespace {

std::mutex g_rootMutex;
std::string g_root;
std::string g_currentDir;  // empty until first use: then the start directory

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string HomeDir() {
  if (const char* home = getenv("HOME"); home && *home) return home;
  if (struct passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/tmp";
}

std::vector<std::string> SplitComponents(const std::string& s, size_t from) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = from; i < s.size(); ++i) {
    if (IsSep(s[i])) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += s[i];
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Folds "." and ".."; false when ".." would climb above the first `fixed`
// components (the drive, or the server and share of a UNC path).
bool Fold(const std::vector<std::string>& in, size_t fixed, std::vector<std::string>& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const std::string& p = in[i];
    if (i >= fixed && p == ".") continue;
    if (i >= fixed && p == "..") {
      if (out.size() <= fixed) return false;
      out.pop_back();
      continue;
    }
    out.push_back(p);
  }
  return true;
}

// Characters of a valid 8.3 name besides letters, digits and bytes >= 0x80.
bool IsShortNameChar(unsigned char c) {
  if (c >= 0x80 || isalnum(c)) return true;
  return c != 0 && strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Two Windows-1252 names alike without regard to case.
bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerCp1252(static_cast<BYTE>(a[i])) != LowerCp1252(static_cast<BYTE>(b[i]))) return false;
  return true;
}

// Finds the Windows name `name` (Windows-1252) in `dir`, whose entries are
// named in UTF-8: the exact name first, then without regard to case, then
// as the generated 8.3 name that exactly one entry has. Answers the entry's
// Linux name, or `name` in UTF-8 when nothing matches (or the folder cannot
// be reached beneath the root).
std::string MatchComponent(const std::string& dir, const std::string& name) {
  const std::string linuxName = Cp1252ToUtf8(name);
  DIR* d = OpenDirBeneath(dir);
  if (!d) return linuxName;
  struct stat st;
  if (fstatat(dirfd(d), linuxName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    closedir(d);
    return linuxName;
  }
  std::string found;
  std::string byShortName;
  int shortMatches = 0;
  const bool maybeShort = name.find('~') != std::string::npos && IsShortName(name);
  while (struct dirent* e = readdir(d)) {
    const std::string windowsName = Utf8ToCp1252(e->d_name);
    if (SameNameNoCase(windowsName, name)) {
      found = e->d_name;
      break;
    }
    std::string shortName;
    if (maybeShort && ShortNameFor(windowsName, shortName) && SameNameNoCase(shortName, name)) {
      byShortName = e->d_name;
      ++shortMatches;
    }
  }
  closedir(d);
  if (!found.empty()) return found;
  if (shortMatches == 1) return byShortName;
  return linuxName;
}

// Creates every missing folder of a path outside the root, the root's own
// among them.
bool MakePlainDirs(const std::string& linuxDir) {
  if (linuxDir.empty()) return false;
  std::string cur;
  size_t i = 0;
  if (linuxDir[0] == '/') {
    cur = "/";
    i = 1;
  }
  while (i <= linuxDir.size()) {
    size_t j = linuxDir.find('/', i);
    if (j == std::string::npos) j = linuxDir.size();
    if (j > i) {
      if (!cur.empty() && cur.back() != '/') cur += '/';
      cur += linuxDir.substr(i, j - i);
      if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    i = j + 1;
  }
  struct stat st;
  return stat(linuxDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The same beneath the root, each folder made by the root-file rules.
bool MakeDirsBeneath(const std::string& linuxDir) {
  const std::string root = RootDir();
  for (size_t slash = linuxDir.find('/', root.size() + 1); slash != std::string::npos;
       slash = linuxDir.find('/', slash + 1)) {
    if (MakeDirBeneath(linuxDir.substr(0, slash), 0700) != 0 && errno != EEXIST) return false;
  }
  if (linuxDir.size() > root.size() && MakeDirBeneath(linuxDir, 0700) != 0 && errno != EEXIST) return false;
  return IsFolderBeneath(linuxDir);
}

}  // namespace

bool MakeDirs(const std::string& linuxDir) {
  return IsBeneathRoot(linuxDir) ? MakeDirsBeneath(linuxDir) : MakePlainDirs(linuxDir);
}

const std::string& RootDir() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (g_root.empty()) {
    std::string root;
    if (const char* r = getenv("MFP_ROOT"); r && *r) {
      root = r;
    } else if (const char* x = getenv("XDG_DATA_HOME"); x && *x) {
      root = std::string(x) + "/mfphost";
    } else {
      root = HomeDir() + "/.local/share/mfphost";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    MakePlainDirs(root);
    chmod(root.c_str(), 0700);
    g_root = root;
  }
  return g_root;
}

void ResetRootForTests() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_root.clear();
  g_currentDir = "C:\\";
}

std::string DriveDir(char letter) {
  char lower = static_cast<char>(letter | 0x20);
  std::string dir = RootDir() + "/" + lower;
  if (!IsFolderBeneath(dir)) MakeDirs(dir);
  return dir;
}

bool NormalizeWindowsPath(const char* path, std::string& out) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::string s(path);
  if (s.size() >= MAX_PATH * 4) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  std::vector<std::string> folded;
  // UNC: \\server\share\rest (device names "\\.\" are not files).
  if (s.size() >= 2 && IsSep(s[0]) && IsSep(s[1])) {
    if (s.size() >= 4 && (s[2] == '.' || s[2] == '?') && IsSep(s[3])) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    std::vector<std::string> parts = SplitComponents(s, 2);
    if (parts.size() < 2 || !Fold(parts, 2, folded)) {
      SetLastError(ERROR_BAD_PATHNAME);
      return false;
    }
    out = "\\\\" + folded[0];
    for (size_t i = 1; i < folded.size(); ++i) out += "\\" + folded[i];
    return true;
  }
  std::string drive;
  std::string rest;
  if (s.size() >= 2 && s[1] == ':' && ((s[0] | 0x20) >= 'a' && (s[0] | 0x20) <= 'z')) {
    drive = std::string(1, static_cast<char>(s[0] & ~0x20)) + ":";
    rest = s.substr(2);
    if (rest.empty() || !IsSep(rest[0])) {
      // "C:name" is relative to that drive's current directory; only the
      // current directory's own drive has one here.
      std::string cur = CurrentDirectory();
      if (cur.compare(0, 2, drive) == 0)
        rest = cur.substr(2) + "\\" + rest;
      else
        rest = "\\" + rest;
    }
  } else if (!s.empty() && IsSep(s[0])) {
    std::string cur = CurrentDirectory();
    drive = cur.substr(0, 2);
    rest = s;
  } else {
    std::string cur = CurrentDirectory();
    drive = cur.substr(0, 2);
    rest = cur.substr(2) + "\\" + s;
  }
  std::vector<std::string> parts = SplitComponents(rest, 0);
  for (const std::string& p : parts) {
    if (p.find(':') != std::string::npos) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
  }
  if (!Fold(parts, 0, folded)) {
    SetLastError(ERROR_BAD_PATHNAME);
    return false;
  }
  out = drive;
  if (folded.empty()) out += "\\";
  for (const std::string& p : folded) out += "\\" + p;
  return true;
}

bool MapPath(const char* path, std::string& linuxPath) {
  std::string norm;
  if (!NormalizeWindowsPath(path, norm)) return false;
  std::string base;
  std::vector<std::string> parts;
  if (norm.compare(0, 2, "\\\\") == 0) {
    base = RootDir() + "/unc";
    MakeDirs(base);
    parts = SplitComponents(norm, 2);
  } else {
    base = DriveDir(norm[0]);
    parts = SplitComponents(norm, 2);
  }
  std::string cur = base;
  for (const std::string& p : parts) cur += "/" + MatchComponent(cur, p);
  linuxPath = cur;
  return true;
}

bool MapFilePath(const char* path, std::string& windowsPath, std::string& linuxPath) {
  std::string norm;
  if (!NormalizeWindowsPath(path, norm)) return false;
  if (norm.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  for (unsigned char c : norm) {
    if (c < 0x20 || strchr("<>\"|*?", c) != nullptr) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
  }
  if (!MapPath(norm.c_str(), linuxPath)) return false;
  windowsPath = norm;
  return true;
}

bool IsShortName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (unsigned char c : base)
    if (!IsShortNameChar(c)) return false;
  for (unsigned char c : ext)
    if (!IsShortNameChar(c)) return false;
  return true;
}

bool ShortNameFor(const std::string& name, std::string& shortName) {
  if (IsShortName(name) || name.empty() || name == "." || name == "..") return false;
  // FNV-1a over the upper-case name, folded to 16 bits.
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= UpperCp1252(c);
    hash *= 16777619u;
  }
  hash = (hash >> 16) ^ (hash & 0xFFFF);
  size_t lastDot = name.rfind('.');
  if (lastDot == 0) lastDot = std::string::npos;  // ".profile" has no extension
  std::string lead;
  for (size_t i = 0; i < name.size() && i != lastDot && lead.size() < 2; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c != '~' && IsShortNameChar(c)) lead += static_cast<char>(UpperCp1252(c));
  }
  std::string ext;
  if (lastDot != std::string::npos) {
    for (size_t i = lastDot + 1; i < name.size() && ext.size() < 3; ++i) {
      unsigned char c = static_cast<unsigned char>(name[i]);
      if (IsShortNameChar(c)) ext += static_cast<char>(UpperCp1252(c));
    }
  }
  char digits[8];
  snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(hash));
  shortName = lead + digits + "~1";
  if (!ext.empty()) shortName += "." + ext;
  return true;
}

std::string CurrentDirectory() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (g_currentDir.empty()) g_currentDir = InitialCurrentDirectory();  // handed over by the parent
  return g_currentDir;
}

bool SetCurrentDirectoryPath(const char* path) {
  std::string norm;
  if (!NormalizeWindowsPath(path, norm)) return false;
  std::string linux;
  if (!MapPath(norm.c_str(), linux)) return false;
  if (!IsFolderBeneath(linux)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::lock_guard<std::mutex> lock(g_rootMutex);
  g_currentDir = norm;
  return true;
}

}  // namespace mfp
