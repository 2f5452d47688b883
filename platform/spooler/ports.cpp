// Ports and the writers that deliver jobs to them.
#include "ports.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root_files.h"
#include "win/strings.h"
#include "win/winspool.h"
#include "win/workfiles.h"

namespace mfp {
namespace {

// Kept to the process's end, as the job tables are.
struct OpenerSlot {
  std::mutex mutex;
  MonitorPortOpener opener;
};

OpenerSlot& Opener() {
  static OpenerSlot* slot = new OpenerSlot;
  return *slot;
}

}  // namespace

void SetMonitorPortOpener(MonitorPortOpener opener) {
  std::lock_guard<std::mutex> lock(Opener().mutex);
  Opener().opener = std::move(opener);
}

}  // namespace mfp

namespace mfp::spool {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(UpperCp1252(static_cast<BYTE>(c)));
  return u;
}

std::string StripColon(const std::string& port) {
  return !port.empty() && port.back() == ':' ? port.substr(0, port.size() - 1) : port;
}

DWORD ErrnoError() { return ErrorFromErrno(errno); }

// An exclusive lock on one port, held while a job is written to it.
class PortLock {
 public:
  static std::unique_ptr<PortLock> Take(const std::string& key, DWORD& error) {
    std::string dir = RootDir() + "/run/spool-ports";
    if (!MakeDirs(dir)) {
      error = ERROR_PATH_NOT_FOUND;
      return nullptr;
    }
    uint64_t hash = 14695981039346656037ull;  // FNV-1a of the port's key
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    char name[40];
    snprintf(name, sizeof name, "/%016llx.lck", static_cast<unsigned long long>(hash));
    int fd = OpenBeneath(dir + name, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd < 0) {
      error = ErrnoError();
      return nullptr;
    }
    int rc;
    do rc = flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      error = ErrnoError();
      close(fd);
      return nullptr;
    }
    return std::unique_ptr<PortLock>(new PortLock(fd));
  }
  ~PortLock() { close(fd_); }

  // What the lock file records of the delivery that holds it: the file it
  // appends to and that file's size before the job. A holder that ends
  // without clearing it (it was killed) leaves it for the next one.
  struct AppendMark {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t start = 0;
  };
  bool ReadMark(AppendMark& mark) const {
    char bytes[4 + sizeof mark];
    if (pread(fd_, bytes, sizeof bytes, 0) != ssize_t(sizeof bytes) || memcmp(bytes, kMarkMagic, 4) != 0) return false;
    memcpy(&mark, bytes + 4, sizeof mark);
    return true;
  }
  bool WriteMark(const AppendMark& mark) {
    char bytes[4 + sizeof mark];
    memcpy(bytes, kMarkMagic, 4);
    memcpy(bytes + 4, &mark, sizeof mark);
    return pwrite(fd_, bytes, sizeof bytes, 0) == ssize_t(sizeof bytes);
  }
  bool ClearMark() { return ftruncate(fd_, 0) == 0; }

 private:
  static constexpr char kMarkMagic[4] = {'M', 'F', 'P', 'A'};
  explicit PortLock(int fd) : fd_(fd) {}
  int fd_;
};

constexpr const char* kTempPrefix = ".~spool-";
constexpr const char* kTempPattern = ".~spool-*";

bool WriteAll(int fd, const void* data, DWORD size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(n == 0 ? ERROR_DISK_FULL : ErrnoError());
      return false;
    }
    p += n;
    size -= static_cast<DWORD>(n);
  }
  return true;
}

class NullWriter : public PortWriter {
 public:
  bool Write(const void*, DWORD) override { return true; }
  bool Finish() override { return true; }
  void Abandon() override {}
};

// A target file may be replaced only when it is a regular file that may
// be written (or does not exist yet).
DWORD CheckReplaceable(const BeneathEntry& target) {
  struct stat st;
  if (fstatat(target.dir.get(), target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? ERROR_SUCCESS : ErrnoError();
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// Writes a temporary file beside the target and renames it over the
// target when the job is complete. The temporary file is a working file
// (win/workfiles.h), held until it is renamed or removed: those that
// deliveries killed on the way left in the folder are swept first.
class ReplaceFileWriter : public PortWriter {
 public:
  static std::unique_ptr<PortWriter> Open(const std::string& linuxPath, DWORD& error) {
    BeneathEntry target;
    if (!OpenEntry(linuxPath, target)) {
      error = errno == ENOENT || errno == ENOTDIR ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : ErrnoError();
      return nullptr;
    }
    if ((error = CheckReplaceable(target)) != ERROR_SUCCESS) return nullptr;
    SweepWorkingDir(target.dir.get(), kTempPattern);
    for (int tries = 0; tries < 8; ++tries) {
      std::string temp;
      int fd = CreateUniqueFile(target.dir.get(), kTempPrefix, temp);
      if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : ErrnoError();
        return nullptr;
      }
      if (HoldWorkingFd(fd)) return std::unique_ptr<PortWriter>(new ReplaceFileWriter(std::move(target), temp, fd));
      close(fd);  // another delivery's sweep took it before it was held
    }
    error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  ~ReplaceFileWriter() override { Abandon(); }

  bool Write(const void* data, DWORD size) override { return fd_ >= 0 && WriteAll(fd_, data, size); }

  // Renamed while still held, so no sweep can take it meanwhile.
  bool Finish() override {
    if (fd_ < 0) return false;
    DWORD error = CheckReplaceable(target_);
    if (error == ERROR_SUCCESS && renameat(Dir(), temp_.c_str(), Dir(), target_.name.c_str()) != 0)
      error = ErrnoError();
    if (error == ERROR_SUCCESS) temp_.clear();
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (error == ERROR_SUCCESS && !closed) error = ErrnoError();
    if (error != ERROR_SUCCESS) {
      if (!temp_.empty()) unlinkat(Dir(), temp_.c_str(), 0);
      temp_.clear();
      SetLastError(error);
      return false;
    }
    return true;
  }

  void Abandon() override {
    if (!temp_.empty()) unlinkat(Dir(), temp_.c_str(), 0);
    temp_.clear();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  ReplaceFileWriter(BeneathEntry target, std::string temp, int fd)
      : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
  int Dir() const { return target_.dir.get(); }
  BeneathEntry target_;  // the target's folder and name
  std::string temp_;     // the temporary file's name in that folder
  int fd_;
};

// Appends each job whole to the file that stands for a device port; a job
// that does not finish is cut off again. Where the job began is kept in the
// port's lock file while it is written, so that the part of a job whose
// process was killed is cut off by the next delivery to the port.
class AppendFileWriter : public PortWriter {
 public:
  static std::unique_ptr<PortWriter> Open(const std::string& linuxPath, PortLock& lock, DWORD& error) {
    MakeDirs(linuxPath.substr(0, linuxPath.rfind('/')));
    struct stat st;
    if (StatBeneath(linuxPath, st) == 0 && !S_ISREG(st.st_mode)) {
      error = ERROR_ACCESS_DENIED;
      return nullptr;
    }
    // Non-blocking, so that a pipe put in its place meanwhile cannot stall
    // the open (it fails, or is refused below).
    int fd = OpenBeneath(linuxPath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
      error = errno == ELOOP || errno == ENXIO ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : ErrnoError();
      return nullptr;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      error = ERROR_ACCESS_DENIED;
      return nullptr;
    }
    fcntl(fd, F_SETFL, O_APPEND);
    PortLock::AppendMark mark;
    const bool same = lock.ReadMark(mark) && mark.device == uint64_t(st.st_dev) && mark.inode == uint64_t(st.st_ino);
    if (same && mark.start < uint64_t(st.st_size)) {
      if (ftruncate(fd, off_t(mark.start)) != 0) {
        error = ErrnoError();
        close(fd);
        return nullptr;
      }
      st.st_size = off_t(mark.start);
    }
    mark = {uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size)};
    if (!lock.WriteMark(mark)) {
      error = ErrnoError();
      close(fd);
      return nullptr;
    }
    return std::unique_ptr<PortWriter>(new AppendFileWriter(fd, st.st_size, lock));
  }
  ~AppendFileWriter() override { Abandon(); }

  bool Write(const void* data, DWORD size) override { return fd_ >= 0 && WriteAll(fd_, data, size); }

  // A job that fails at its end (or whose mark stays) is cut off by the
  // next delivery: a failed job is never left in the file.
  bool Finish() override {
    if (fd_ < 0) return false;
    bool ok = close(fd_) == 0 && lock_.ClearMark();
    fd_ = -1;
    if (!ok) SetLastError(ErrnoError());
    return ok;
  }

  void Abandon() override {
    if (fd_ < 0) return;
    if (ftruncate(fd_, start_) == 0) lock_.ClearMark();  // else the next delivery tries
    close(fd_);
    fd_ = -1;
  }

 private:
  AppendFileWriter(int fd, off_t start, PortLock& lock) : fd_(fd), start_(start), lock_(lock) {}

  int fd_;
  off_t start_;
  PortLock& lock_;
};

// Holds the port's lock for as long as the writer lives.
class LockedWriter : public PortWriter {
 public:
  LockedWriter(std::unique_ptr<PortLock> lock, std::unique_ptr<PortWriter> inner)
      : lock_(std::move(lock)), inner_(std::move(inner)) {}
  ~LockedWriter() override { inner_.reset(); }  // the writer ends before the lock goes
  bool Write(const void* data, DWORD size) override { return inner_->Write(data, size); }
  bool Finish() override { return inner_->Finish(); }
  void Abandon() override { inner_->Abandon(); }

 private:
  std::unique_ptr<PortLock> lock_;
  std::unique_ptr<PortWriter> inner_;
};

bool MapTarget(const std::string& windowsPath, std::string& linuxPath, DWORD& error) {
  std::string normalized;
  if (!MapFilePath(windowsPath.c_str(), normalized, linuxPath)) {
    error = GetLastError();
    return false;
  }
  return true;
}

std::unique_ptr<PortWriter> OpenFileWriter(const std::string& windowsPath, bool append, DWORD& error) {
  std::string linuxPath;
  if (!MapTarget(windowsPath, linuxPath, error)) return nullptr;
  std::unique_ptr<PortLock> lock = PortLock::Take("file:" + linuxPath, error);
  if (!lock) return nullptr;
  std::unique_ptr<PortWriter> writer =
      append ? AppendFileWriter::Open(linuxPath, *lock, error) : ReplaceFileWriter::Open(linuxPath, error);
  if (!writer) return nullptr;
  return std::make_unique<LockedWriter>(std::move(lock), std::move(writer));
}

// A job through the port-monitor host: OpenPort and StartDocPort, then
// WritePort, EndDocPort and ClosePort (a monitor cannot take bytes back, so
// an abandoned job is ended too).
class HostMonitorWriter : public PortWriter {
 public:
  static std::unique_ptr<PortWriter> Open(const MonitorPortRequest& request) {
    std::unique_ptr<HostMonitorWriter> writer(new HostMonitorWriter);
    const char* printer = request.printer.empty() ? nullptr : request.printer.c_str();
    if (!writer->job_.Start(request.port.c_str(), request.document.c_str(), request.jobId, nullptr, printer))
      return nullptr;
    return writer;
  }
  bool Write(const void* data, DWORD size) override { return job_.Write(data, size); }
  bool Finish() override { return job_.End(); }
  void Abandon() override { job_.End(); }

 private:
  HostMonitorWriter() = default;
  PortJob job_;
};

std::unique_ptr<PortWriter> OpenMonitorWriter(const std::string& port, const MonitorPortRequest& request,
                                              DWORD& error) {
  MonitorPortOpener opener;
  {
    std::lock_guard<std::mutex> guard(mfp::Opener().mutex);
    opener = mfp::Opener().opener;
  }
  if (!opener) opener = HostMonitorWriter::Open;
  std::unique_ptr<PortLock> lock = PortLock::Take("monitor:" + Upper(StripColon(port)), error);
  if (!lock) return nullptr;
  SetLastError(ERROR_UNKNOWN_PORT);
  std::unique_ptr<PortWriter> writer = opener(request);
  if (!writer) {
    error = GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_UNKNOWN_PORT);
    return nullptr;
  }
  return std::make_unique<LockedWriter>(std::move(lock), std::move(writer));
}

}  // namespace

PortKind ClassifyPort(const std::string& port) {
  std::string bare = Upper(StripColon(port));
  if (bare == "NUL") return PortKind::Null;
  if (strcasecmp(port.c_str(), "FILE:") == 0) return PortKind::FileByName;
  if (port.size() >= 3 && isalpha(static_cast<unsigned char>(port[0])) && port[1] == ':' && IsSep(port[2]))
    return PortKind::Path;
  if (port.size() >= 2 && IsSep(port[0]) && IsSep(port[1])) return PortKind::Path;
  if (bare.size() == 4 && (bare.compare(0, 3, "LPT") == 0 || bare.compare(0, 3, "COM") == 0) && bare[3] >= '1' &&
      bare[3] <= '9')
    return PortKind::Device;
  return PortKind::Monitor;
}

std::string DevicePortFile(const std::string& port) {
  return std::string(kPortFileFolder) + "\\" + Upper(StripColon(port)) + ".PRN";
}

DWORD CheckDestination(const std::string& port, const std::string& outputFile) {
  std::string linuxPath;
  DWORD error = ERROR_SUCCESS;
  if (!outputFile.empty()) {
    if (ClassifyPort(outputFile) == PortKind::Null) return ERROR_SUCCESS;
    return MapTarget(outputFile, linuxPath, error) ? ERROR_SUCCESS : error;
  }
  switch (ClassifyPort(port)) {
    case PortKind::FileByName:
      fprintf(stderr, "spooler: a job for the port FILE: needs the name of its output file; refused\n");
      return ERROR_INVALID_PARAMETER;
    case PortKind::Path:
      return MapTarget(port, linuxPath, error) ? ERROR_SUCCESS : error;
    default:
      return port.empty() ? static_cast<DWORD>(ERROR_INVALID_PARAMETER) : static_cast<DWORD>(ERROR_SUCCESS);
  }
}

DWORD CheckPrinterPort(const std::string& port) {
  return ClassifyPort(port) == PortKind::FileByName ? ERROR_SUCCESS : CheckDestination(port, "");
}

std::unique_ptr<PortWriter> OpenPortWriter(const std::string& port, const std::string& outputFile,
                                           const MonitorPortRequest& request, DWORD& error) {
  error = ERROR_SUCCESS;
  if (!outputFile.empty()) {
    if (ClassifyPort(outputFile) == PortKind::Null) return std::make_unique<NullWriter>();
    return OpenFileWriter(outputFile, false, error);
  }
  switch (ClassifyPort(port)) {
    case PortKind::Null:
      return std::make_unique<NullWriter>();
    case PortKind::FileByName:
      error = ERROR_INVALID_PARAMETER;
      return nullptr;
    case PortKind::Path:
      return OpenFileWriter(port, false, error);
    case PortKind::Device:
      return OpenFileWriter(DevicePortFile(port), true, error);
    case PortKind::Monitor:
      break;
  }
  if (port.empty()) {
    error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  return OpenMonitorWriter(port, request, error);
}

}  // namespace mfp::spool
