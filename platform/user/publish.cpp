// Published windows: one small file per top-level window under
// <root>/run/windows, named <pid>-<token>-<window>.win.
//
// The file is a PublishedRecord followed by the class name and the title
// (Windows-1252, no terminators). It is written beside its final name and
// renamed into place, so a reader sees a whole record or none.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include "remote.h"
#include "win/paths.h"
#include "win/root_files.h"
#include "win/system.h"

namespace mfp::user {
namespace {

#pragma pack(push, 1)
// Shares this process's top-level windows with others through files, and reads theirs.
// PublishWindow writes a record and remembers its path, so that UnpublishWindow, a later
// publication or RemoveAtExit can remove it. OtherProcessesWindows goes the other way: it parses
// each file name, skips names with this process's own token, and lets ReadRecord accept a file
// only if its contents agree with the name. The packed struct is the file format itself, in the
// machine's byte order.
struct PublishedRecord {
  uint32_t magic;  // kPublishedMagic
  uint16_t version;
  uint16_t headerSize;
  uint32_t processId;
  uint32_t window;
  uint16_t classLength;
  uint16_t reserved;
  uint32_t titleLength;
};
#pragma pack(pop)
// Other processes read these bytes by offset, so a field moved or resized must fail the build: 4 +
// 2 + 2 + 4 + 4 + 2 + 2 + 4 = 24.
static_assert(sizeof(PublishedRecord) == 24 && offsetof(PublishedRecord, window) == 12 &&
              offsetof(PublishedRecord, titleLength) == 20);

constexpr uint32_t kPublishedMagic = 0x5750464D;  // "MFPW"
constexpr uint32_t kMaxTitle = 1u << 20;

struct Publications {
  std::mutex mutex;
  std::map<uintptr_t, std::string> files;  // window -> its file
  bool cleanupRegistered = false;
};

Publications& Published() {
  static Publications* p = new Publications;  // outlives every static destructor
  return *p;
}

// Removes this process's files when it ends normally; a killed process
// leaves them to be removed by whoever finds its socket dead.
void RemoveAtExit() {
  Publications& p = Published();
  std::lock_guard<std::mutex> lock(p.mutex);
  for (auto& [window, path] : p.files) UnlinkBeneath(path);
  p.files.clear();
}

std::string Hex8(uint32_t n) {
  char text[9];
  snprintf(text, sizeof(text), "%08x", n);
  return text;
}

// Splits "<pid>-<token>-<window>.win"; false for other names.
bool ParseWindowFileName(const char* name, DWORD& pid, std::string& token, uint32_t& window) {
  const char* dash = strchr(name, '-');
  if (!dash || dash == name) return false;
  char* end;
  unsigned long p = strtoul(name, &end, 10);
  // The number must end exactly at the dash. This also refuses the temporary files, whose leading
  // dot leaves strtoul with nothing to read.
  if (end != dash) return false;
  const char* dash2 = strchr(dash + 1, '-');
  if (!dash2 || dash2 - dash - 1 != 16) return false;
  unsigned long w = strtoul(dash2 + 1, &end, 16);
  // Ending nine past the dash means eight hex digits were read: "12-0123456789abcdef-0001002a.win"
  // gives process 12 and window 0x1002A. The outputs are set only after every check has passed.
  if (end != dash2 + 9 || strcmp(end, ".win") != 0) return false;
  pid = static_cast<DWORD>(p);
  token.assign(dash + 1, 16);
  window = static_cast<uint32_t>(w);
  return true;
}

bool ReadRecord(const std::string& path, PublishedWindow& out) {
  int fd = OpenBeneath(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool ok = false;
  PublishedRecord r;
  // The three lengths must add up to the file's size, as in 24 + 6 + 5 = 35, and the title is
  // bounded before memory is taken for it. The sum is made in 64 bits so it cannot wrap. A header
  // longer than this struct is accepted, and the names are then read from where it ends.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(sizeof(r)) &&
      pread(fd, &r, sizeof(r), 0) == static_cast<ssize_t>(sizeof(r)) && r.magic == kPublishedMagic &&
      r.headerSize >= sizeof(r) && r.titleLength <= kMaxTitle &&
      static_cast<uint64_t>(r.headerSize) + r.classLength + r.titleLength == static_cast<uint64_t>(st.st_size)) {
    std::string names(r.classLength + r.titleLength, '\0');
    if (names.empty() || pread(fd, names.data(), names.size(), r.headerSize) == static_cast<ssize_t>(names.size())) {
      out.className = names.substr(0, r.classLength);
      out.title = names.substr(r.classLength);
      // The caller must have filled in processId and window from the file name; a record that
      // disagrees with its name is refused.
      ok = out.processId == r.processId && out.window == r.window;
    }
  }
  close(fd);
  return ok;
}

}  // namespace

const std::string& ProcessToken() {
  // Made once, at the first call, and the same for the life of the process. Two 32-bit values in
  // hex give the 16 characters that ParseWindowFileName demands.
  static const std::string* token = [] {
    std::random_device device;
    char text[17];
    snprintf(text, sizeof(text), "%08x%08x", device(), device());
    return new std::string(text);
  }();
  return *token;
}

std::string PublishFolder() {
  std::string dir = RootDir() + "/run/windows";
  MakeDirs(dir);
  return dir;
}

void PublishWindow(HWND hwnd, const std::string& className, const std::string& title) {
  std::string dir = EnsureListening();
  if (dir.empty()) return;
  uint32_t window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
  std::string name = std::to_string(GetCurrentProcessId()) + "-" + ProcessToken() + "-" + Hex8(window) + ".win";
  std::string path = dir + "/" + name;
  // In the same folder, because a rename cannot cross file systems.
  std::string temp = dir + "/." + name + ".tmp";

  PublishedRecord r{};
  r.magic = kPublishedMagic;
  r.version = 1;
  r.headerSize = sizeof(r);
  r.processId = GetCurrentProcessId();
  r.window = window;
  // The lengths are those after cutting, and the appends below use them, so the total always
  // matches what ReadRecord checks.
  r.classLength = static_cast<uint16_t>(std::min<size_t>(className.size(), 255));
  r.titleLength = static_cast<uint32_t>(std::min<size_t>(title.size(), kMaxTitle));
  std::string bytes(reinterpret_cast<const char*>(&r), sizeof(r));
  bytes.append(className, 0, r.classLength);
  bytes.append(title, 0, r.titleLength);

  int fd = OpenBeneath(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return;
  // A short write counts as a failure: the temporary file is removed, and a record published
  // earlier under the final name stays as it was.
  bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  if (!written || RenameBeneath(temp, path, 0) != 0) {
    UnlinkBeneath(temp);
    return;
  }
  Publications& p = Published();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto old = p.files.find(reinterpret_cast<uintptr_t>(hwnd));
  if (old != p.files.end() && old->second != path) UnlinkBeneath(old->second);  // published under another root
  p.files[reinterpret_cast<uintptr_t>(hwnd)] = path;
  // Registered with the first file published and only once, however many windows follow; the flag
  // is guarded by the lock held here.
  if (!p.cleanupRegistered) {
    p.cleanupRegistered = true;
    atexit(RemoveAtExit);
  }
}

void UnpublishWindow(HWND hwnd) {
  Publications& p = Published();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto it = p.files.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == p.files.end()) return;
  UnlinkBeneath(it->second);
  p.files.erase(it);
}

std::vector<PublishedWindow> OtherProcessesWindows() {
  std::vector<PublishedWindow> found;
  std::string dir = PublishFolder();
  DIR* d = OpenDirBeneath(dir);
  if (!d) return found;
  std::set<std::string> names;  // sorted: a stable order for callers
  while (dirent* e = readdir(d)) names.insert(e->d_name);
  closedir(d);
  for (const std::string& name : names) {
    PublishedWindow w;
    if (!ParseWindowFileName(name.c_str(), w.processId, w.token, w.window)) continue;
    if (w.token == ProcessToken()) continue;
    w.dir = dir;
    // A file that its owner removes between the listing and this read is simply left out.
    if (ReadRecord(dir + "/" + name, w)) found.push_back(std::move(w));
  }
  return found;
}

void RemoveProcessFiles(const std::string& dir, DWORD processId, const std::string& token) {
  std::string prefix = std::to_string(processId) + "-" + token;
  DIR* d = OpenDirBeneath(dir);
  if (!d) return;
  // Names are gathered first and removed after closedir, so the folder does not change while it is
  // being listed.
  std::vector<std::string> doomed;
  while (dirent* e = readdir(d)) {
    if (strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) doomed.push_back(e->d_name);
  }
  closedir(d);
  for (const std::string& name : doomed) UnlinkBeneath(dir + "/" + name);
}

}  // namespace mfp::user
