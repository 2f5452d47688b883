// imgcore32: the maker's 32-bit core library, with what the printer driver
// needs of it. The driver loads it at STARTDOC and keeps it for the job:
// its row readers copy rows of 32-bit DIBs through Img32OffsetCopy, and
// Img32FontListUpdate writes the device font list the driver then reads.
#include <strings.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "win/ddi.h"
#include "win/files.h"
#include "win/gdi.h"
#include "win/module.h"
#include "win/types.h"

namespace {

// The family names of the TrueType faces, each once (compared without case).
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

int CALLBACK CollectFace(const LOGFONT* logFont, const TEXTMETRIC*, DWORD fontType, LPARAM data) {
  if (logFont && (fontType & TRUETYPE_FONTTYPE) && logFont->lfFaceName[0])
    reinterpret_cast<std::set<std::string, CaseLess>*>(data)->insert(
        std::string(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE)));
  return 1;
}

// The list file's bytes: header (a version word, the count), the offsets,
// the names; names that would take the rest past 64 KB are left out.
std::vector<BYTE> ListBytes(const std::set<std::string, CaseLess>& faces) {
  std::vector<std::string> names;
  size_t rest = 0;
  for (const std::string& face : faces) {
    if (rest + 2 + face.size() + 1 > 65535) break;
    rest += 2 + face.size() + 1;
    names.push_back(face);
  }
  std::vector<BYTE> bytes(8 + 2 * names.size());
  const DWORD version = 1, count = DWORD(names.size());
  std::memcpy(bytes.data(), &version, 4);
  std::memcpy(bytes.data() + 4, &count, 4);
  size_t at = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const WORD offset = WORD(at);
    std::memcpy(bytes.data() + 8 + 2 * i, &offset, 2);
    at += names[i].size() + 1;
  }
  for (const std::string& name : names) bytes.insert(bytes.end(), name.c_str(), name.c_str() + name.size() + 1);
  return bytes;
}

}  // namespace

extern "C" {

// Copies `length` bytes from `source` + `offset` to `destination`.
BOOL Img32OffsetCopy(void* destination, const void* source, DWORD offset, DWORD length) {
  if (destination == nullptr || source == nullptr) return FALSE;
  std::memmove(destination, static_cast<const BYTE*>(source) + offset, length);
  return TRUE;
}

// Writes the device font list at `path` (a Windows path): the TrueType
// families the font engine has. `state` is the driver's font-list byte
// (kept over RESETDEVICE): 1 once a list was written. Non-zero on success.
BOOL Img32FontListUpdate(BYTE* state, LPCSTR path) {
  if (!path || !*path) return FALSE;
  std::set<std::string, CaseLess> faces;
  ENGINEENUMERATEFONT(nullptr, CollectFace, reinterpret_cast<LPARAM>(&faces));
  const std::vector<BYTE> bytes = ListBytes(faces);
  const HFILE file = _lcreat(path, 0);
  if (file == HFILE_ERROR) return FALSE;
  const bool ok = _lwrite(file, reinterpret_cast<LPCSTR>(bytes.data()), UINT(bytes.size())) == bytes.size();
  _lclose(file);
  if (ok && state) *state = 1;
  return ok ? TRUE : FALSE;
}

}  // extern "C"
