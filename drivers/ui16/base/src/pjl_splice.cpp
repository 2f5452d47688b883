// Splicing a PJL file into the job-start text.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "ui16/filewrap.h"
#include "ui16/pjl_splice.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/strings.h"

namespace {

// The first splice line: at the start of the text or of a line.
size_t FindSpliceLine(const std::string& text) {
  const std::string prefix = PJL_SPLICE_PREFIX;
  if (text.compare(0, prefix.size(), prefix) == 0) return 0;
  const size_t at = text.find("\n" + prefix);
  return at == std::string::npos ? at : at + 1;
}

// True when `path` names a file directly in the system directory.
bool InDriverFolder(const std::string& path) {
  char system[MAX_PATH] = {};
  GetSystemDirectory(system, sizeof system);
  std::string normal, folder;
  if (!mfp::NormalizeWindowsPath(path.c_str(), normal) || !mfp::NormalizeWindowsPath(system, folder)) return false;
  const size_t slash = normal.rfind('\\');
  return slash != std::string::npos && lstrcmpi(normal.substr(0, slash).c_str(), folder.c_str()) == 0;
}

// False when `path` names something other than a regular file itself (a
// link to a file elsewhere, a folder); a missing file is left to the read.
bool IsPlainFile(const std::string& path) {
  std::string host;
  struct stat st {};
  if (!mfp::MapPath(path.c_str(), host)) return false;
  return lstat(host.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

// The whole content of a file; false when it cannot be read or is larger
// than a splice may be.
bool ReadWhole(const std::string& path, std::string& content) {
  const HFILE file = ui16::OpenFile16(path.c_str(), ui16::kReadAccess, FILE_SHARE_READ, nullptr,
                                      ui16::kOpenExisting, 0, nullptr);
  if (file == HFILE_ERROR) {
    Tracef(1, "ERROR: _open(%s) failed in file2pjl\n", path.c_str());
    return false;
  }
  content.clear();
  char chunk[0x4000];
  bool ok = true;
  for (;;) {
    DWORD done = 0;
    ui16::ReadFile16(file, chunk, sizeof chunk, &done, nullptr);
    content.append(chunk, done);
    if (content.size() > size_t(PJL_SPLICE_FILE_MAX)) {
      Tracef(2, "ERROR: PJL file %s larger than %ld bytes\n", path.c_str(), PJL_SPLICE_FILE_MAX);
      content.clear();
      ok = false;
      break;
    }
    if (done < sizeof chunk) break;
  }
  ui16::CloseFile16(file);
  if (ok) Tracef(2, "   Adding PJL from '%s'.  size=%d\n", path.c_str(), int(content.size()));
  return ok;
}

}  // namespace

void file2pjl(std::string& text, std::string& splicedFile) {
  TraceEnter("file2pjl");
  splicedFile.clear();
  const size_t start = FindSpliceLine(text);
  if (start == std::string::npos) {
    TraceLeave("file2pjl");
    return;
  }
  const size_t pathStart = start + std::strlen(PJL_SPLICE_PREFIX);
  const size_t lf = text.find('\n', pathStart);
  if (lf == std::string::npos) {
    Tracef(0, "ERROR: PJL not properly terminated (missing \\n).\n");
    TraceLeave("file2pjl");
    return;
  }
  size_t pathEnd, rest;
  if (lf > pathStart && text[lf - 1] == '\r') {
    pathEnd = lf - 1;
    rest = lf + 1;
  } else if (lf + 1 < text.size() && text[lf + 1] == '\r') {
    pathEnd = lf;
    rest = lf + 2;
  } else {
    Tracef(0, "ERROR: PJL not properly terminated (missing \\r).\n");
    TraceLeave("file2pjl");
    return;
  }

  const std::string path = text.substr(pathStart, pathEnd - pathStart);
  std::string content;
  bool spliced = false;
  if (!InDriverFolder(path)) {
    Tracef(1, "ERROR: PJL file %s is not in the driver's folder\n", path.c_str());
  } else if (!IsPlainFile(path)) {
    Tracef(1, "ERROR: PJL file %s is not a plain file\n", path.c_str());
  } else if (ReadWhole(path, content)) {
    spliced = true;
  }
  // A file that cannot be used leaves its line out of the job.
  text = text.substr(0, start) + content + text.substr(rest);
  if (spliced) splicedFile = path;
  TraceLeave("file2pjl");
}

void DeleteSplicedFile(const std::string& path) {
  if (path.empty()) return;
  if (!DeleteFile(path.c_str())) Tracef(2, "ERROR: DeleteFile(%s) failed.  error=%d\n", path.c_str(), GetLastError());
}
