// File searches: FindFirstFile, FindNextFile, FindClose.
//
// A search reads its folder once, when it starts, and answers the matching
// names in order without regard to case; entries removed meanwhile are
// skipped, so a caller may delete what it finds as it goes. "." and ".."
// are never answered. Names on disk are UTF-8 and answered in Windows-1252;
// names no Windows path can hold (not in Windows-1252, a '\\', a ':',
// control characters, MAX_PATH bytes or more) are left out.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "file_object.h"
#include "win/errors.h"
#include "win/root_files.h"
#include "win/strings.h"

namespace mfp {
namespace {

struct Found {
  std::string linuxName;  // UTF-8, on disk
  std::string name;       // Windows-1252, as the system sees it
  std::string shortName;  // empty when the name is an 8.3 name or its short name is not unique
};

class FindSearch : public KernelObject {
 public:
  FindSearch(int dirfd, std::vector<Found> found) : dirfd_(dirfd), found_(std::move(found)) {}
  ~FindSearch() override { close(dirfd_); }
  const char* Kind() const override { return "FindSearch"; }

  // Fills the next entry that is still there; false at the end.
  bool Next(WIN32_FIND_DATAA* data) {
    while (next_ < found_.size()) {
      const Found& f = found_[next_++];
      struct stat st;
      if (fstatat(dirfd_, f.linuxName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      memset(data, 0, sizeof *data);
      data->dwFileAttributes = AttributesFromStat(st);
      EntryTimes(dirfd_, f.linuxName.c_str(), AT_SYMLINK_NOFOLLOW, &data->ftCreationTime, &data->ftLastAccessTime,
                 &data->ftLastWriteTime);
      if (S_ISREG(st.st_mode)) {
        data->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
        data->nFileSizeLow = static_cast<DWORD>(st.st_size);
      }
      memcpy(data->cFileName, f.name.c_str(), f.name.size() + 1);
      memcpy(data->cAlternateFileName, f.shortName.c_str(), f.shortName.size() + 1);
      return true;
    }
    return false;
  }

 private:
  int dirfd_;
  std::vector<Found> found_;
  size_t next_ = 0;
};

// A Windows name for an entry, if it has one the system can use to reach it
// again: Windows-1252 text without '\\', ':' or control characters, below
// MAX_PATH bytes.
bool WindowsNameOf(const char* linuxName, std::string& name) {
  if (strcmp(linuxName, ".") == 0 || strcmp(linuxName, "..") == 0) return false;
  name = Utf8ToCp1252(linuxName);
  if (name.size() >= MAX_PATH || Cp1252ToUtf8(name) != linuxName) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == ':') return false;
  return true;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    BYTE x = LowerCp1252(static_cast<BYTE>(a[i])), y = LowerCp1252(static_cast<BYTE>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(UpperCp1252(static_cast<BYTE>(c)));
  return s;
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Splits "C:\\DIR\\*.TXT" into the folder and the pattern.
bool SplitPattern(const std::string& s, std::string& folder, std::string& pattern) {
  size_t sep = s.find_last_of("\\/");
  if (sep == std::string::npos) {
    bool drive = s.size() >= 2 && s[1] == ':';
    folder = drive ? s.substr(0, 2) : ".";
    pattern = drive ? s.substr(2) : s;
  } else {
    folder = s.substr(0, sep + 1);
    pattern = s.substr(sep + 1);
  }
  if (pattern.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  for (unsigned char c : pattern)
    if (c < 0x20 || strchr("<>\"|:", c)) return Fail(ERROR_INVALID_NAME);
  return true;
}

// Reads the folder; answers the matching entries in order, each with the
// short name it can also be opened by.
std::vector<Found> Collect(int dirfd, const std::string& pattern) {
  std::vector<Found> entries;
  int fd = dup(dirfd);
  if (DIR* d = fd >= 0 ? fdopendir(fd) : nullptr) {
    std::string name;
    while (struct dirent* e = readdir(d))
      if (WindowsNameOf(e->d_name, name)) entries.push_back({e->d_name, name, ""});
    closedir(d);
  } else if (fd >= 0) {
    close(fd);
  }
  // A short name is given out only when no other entry has it, neither as
  // its own short name nor as its name.
  std::map<std::string, int> uses;
  for (Found& f : entries) {
    ++uses[Upper(f.name)];
    if (ShortNameFor(f.name, f.shortName)) ++uses[Upper(f.shortName)];
  }
  std::vector<Found> found;
  for (Found& f : entries) {
    if (!MatchDosPattern(pattern.c_str(), f.name.c_str())) continue;
    if (!f.shortName.empty() && uses[Upper(f.shortName)] != 1) f.shortName.clear();
    found.push_back(std::move(f));
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    int c = CompareNoCase(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return found;
}

}  // namespace
}  // namespace mfp

extern "C" HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string wanted = lpFileName;
  if (wanted.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder, pattern, windowsPath, linuxPath;
  if (!mfp::SplitPattern(wanted, folder, pattern)) return INVALID_HANDLE_VALUE;
  if (!mfp::MapFilePath(folder.c_str(), windowsPath, linuxPath)) return INVALID_HANDLE_VALUE;
  int dirfd = mfp::OpenBeneath(linuxPath, O_RDONLY | O_DIRECTORY);
  if (dirfd < 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<mfp::FindSearch>(dirfd, mfp::Collect(dirfd, pattern));
  if (!search->Next(lpFindFileData)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return mfp::NewHandle(std::move(search));
}

extern "C" BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  auto search = mfp::LookupHandleAs<mfp::FindSearch>(hFindFile);
  if (!search || !lpFindFileData) {
    SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!search->Next(lpFindFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL FindClose(HANDLE hFindFile) {
  if (!mfp::LookupHandleAs<mfp::FindSearch>(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(hFindFile);
}
