// File searches: FindFirstFile, FindNextFile, FindClose.
//
// A search reads its folder once, when it starts, and answers the matching
// names in order without regard to case; entries removed meanwhile are
// skipped, so a caller may delete what it finds as it goes. "." and ".."
// are never answered. Names no Windows path can hold (a '\\', a ':', control
// characters, MAX_PATH bytes or more) are left out.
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

namespace mfp {
namespace {

struct Found {
  std::string name;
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
      if (fstatat(dirfd_, f.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      memset(data, 0, sizeof *data);
      data->dwFileAttributes = AttributesFromStat(st);
      EntryTimes(dirfd_, f.name.c_str(), AT_SYMLINK_NOFOLLOW, &data->ftCreationTime, &data->ftLastAccessTime,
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

bool Representable(const char* name) {
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  if (strlen(name) >= MAX_PATH) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    if (*p < 0x20 || *p == '\\' || *p == ':') return false;
  return true;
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
  std::vector<std::string> names;
  int fd = dup(dirfd);
  if (DIR* d = fd >= 0 ? fdopendir(fd) : nullptr) {
    while (struct dirent* e = readdir(d))
      if (Representable(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  } else if (fd >= 0) {
    close(fd);
  }
  // A short name is given out only when no other entry has it, neither as
  // its own short name nor as its name.
  std::map<std::string, int> uses;
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<std::string> shorts(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    ++uses[upper(names[i])];
    if (ShortNameFor(names[i], shorts[i])) ++uses[upper(shorts[i])];
  }
  std::vector<Found> found;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!MatchDosPattern(pattern.c_str(), names[i].c_str())) continue;
    std::string alt = !shorts[i].empty() && uses[upper(shorts[i])] == 1 ? shorts[i] : "";
    found.push_back({names[i], alt});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    int c = strcasecmp(a.name.c_str(), b.name.c_str());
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
  std::string spec = lpFileName;
  if (spec.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder, pattern, windowsPath, linuxPath;
  if (!mfp::SplitPattern(spec, folder, pattern)) return INVALID_HANDLE_VALUE;
  if (!mfp::MapFilePath(folder.c_str(), windowsPath, linuxPath)) return INVALID_HANDLE_VALUE;
  int dirfd = open(linuxPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
