// The Fonts pages' shared steps (ui16/font_faces.h).
#include "ui16/font_faces.h"

#include <cstring>

#include "ui16/driver_files.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/process.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

constexpr DWORD kMetricsBlock = 32767;
constexpr char kManagerValue[] = "FontManager";
constexpr char kManagerDefault[] = "C:\\Program Files\\Kesh Velloran Font Manager\\KeshFmgr.exe";

}  // namespace

std::vector<FaceCharSet> ResidentFaces(const PRNINFO* info, HFILE xpi) {
  std::vector<FaceCharSet> faces;
  if (!info || xpi == HFILE_ERROR || info->sNumResidentFonts <= 0) return faces;
  LPVOID metrics = GlobalAllocPtr(GHND, kMetricsBlock);
  if (!metrics) {
    Tracef(0, "ERROR: MALLOC(metrics) failed\n");
    return faces;
  }
  for (int font = 1; font <= info->sNumResidentFonts; ++font) {
    std::memset(metrics, 0, kMetricsBlock);
    const WORD size = GetXPIFontMetric(xpi, metrics, kMetricsBlock, font);
    char face[LF_FACESIZE * 2] = {};
    if (size < sizeof(PFMHEADER) || !GetPFMFaceName(metrics, size, face, sizeof face)) continue;
    PFMHEADER head;
    std::memcpy(&head, metrics, sizeof head);
    faces.push_back({face, head.dfCharSet});
  }
  GlobalFreePtr(metrics);
  return faces;
}

std::vector<FaceCharSet> DisplayFaces(const FONTLIST* list) {
  std::vector<FaceCharSet> faces;
  for (int i = 0; list && i < list->sCount; ++i) {
    const char* name = FontListName(list, i);
    faces.push_back({std::string(name, strnlen(name, FONTLIST_NAME_SIZE)), list->lpCharSetList[i]});
  }
  return faces;
}

std::vector<std::string> TrueTypeFamilies(const FONTLIST* list) {
  std::vector<std::string> families;
  for (int i = 0; list && list->lpIdList && i < list->sCount; ++i)
    if (list->lpIdList[i] == FONTLIST_TRUETYPE) {
      const char* name = FontListName(list, i);
      families.emplace_back(name, strnlen(name, FONTLIST_NAME_SIZE));
    }
  return families;
}

int FontName2CharSet(const FONTLIST* list, const char* face) {
  for (const FaceCharSet& f : DisplayFaces(list))
    if (f.face == face) return f.charSet;
  return -2;
}

void LoadFontComboStrings(HWND hDlg, int id, const PRNINFO* info, HFILE xpi, int charSet) {
  SendDlgItemMessageA(hDlg, id, CB_RESETCONTENT, 0, 0);
  for (const FaceCharSet& f : ResidentFaces(info, xpi)) {
    if (charSet != -1 && f.charSet != charSet) continue;
    if (SendDlgItemMessageA(hDlg, id, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(f.face.c_str())) >= 0)
      continue;
    SendDlgItemMessageA(hDlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.face.c_str()));
  }
}

std::vector<std::string> FontSubListLines(HWND hDlg, int list) {
  std::vector<std::string> lines;
  const LRESULT n = SendDlgItemMessageA(hDlg, list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    const LRESULT length = SendDlgItemMessageA(hDlg, list, LB_GETTEXTLEN, WPARAM(i), 0);
    if (length < 0 || length >= FONTSUB_LINE) continue;
    char line[FONTSUB_LINE] = {};
    SendDlgItemMessageA(hDlg, list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line));
    lines.push_back(line);
  }
  return lines;
}

void ShowFontSubLines(HWND hDlg, int list, const std::vector<std::string>& lines) {
  SendDlgItemMessageA(hDlg, list, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines)
    SendDlgItemMessageA(hDlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

LRESULT PutFontSubLine(HWND hDlg, int list, const char* line) {
  // The search text ends in " =>" so that a face is not found by a longer one.
  std::string key = line;
  const size_t split = key.find(FONTSUB_SEPARATOR);
  if (split != std::string::npos) key.resize(split + 3);
  const LRESULT found =
      SendDlgItemMessageA(hDlg, list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(key.c_str()));
  LRESULT at;
  if (found < 0) {
    at = SendDlgItemMessageA(hDlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  } else {
    SendDlgItemMessageA(hDlg, list, LB_DELETESTRING, WPARAM(found), 0);
    at = SendDlgItemMessageA(hDlg, list, LB_INSERTSTRING, WPARAM(found), reinterpret_cast<LPARAM>(line));
  }
  return at;
}

std::vector<std::string> DefaultFontSubLines(LPCSTR printer, const PRNINFO* info, HFILE xpi) {
  const DWORD size = GetDefaultFontSubs(printer, info, xpi, nullptr, 0, TRUE);
  auto* block = static_cast<LPSTR>(GlobalAllocPtr(GHND, size + 2));
  if (!block) {
    Tracef(0, "malloc(default font sub) failed\n");
    return {};
  }
  GetDefaultFontSubs(printer, info, xpi, block, size, TRUE);
  std::vector<std::string> lines = FontSubLines(block, size);
  GlobalFreePtr(block);
  return lines;
}

std::string FontManagerPath(LPCSTR printer) {
  char path[MAX_PATH] = {};
  if (!FindDependentFile(printer, kManagerValue, nullptr, path) || !path[0])
    lstrcpyn(path, kManagerDefault, sizeof path);
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return path;
}

UINT StartFontManager(LPCSTR printer) {
  const std::string path = FontManagerPath(printer);
  if (path.empty()) return 0;
  char saved[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectoryA(sizeof saved, saved);
  const size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) SetCurrentDirectoryA(path.substr(0, slash).c_str());
  // The program alone, as one word: nothing of the path becomes an argument
  // or a command of its own.
  const UINT rc = WinExec(mfp::BuildCommandLine({path}).c_str(), SW_SHOWNORMAL);
  if (rc < 32) Tracef(2, "ERROR: WinExec(%s) failed.  rc=%d\n", path.c_str(), rc);
  if (n > 0 && n < sizeof saved) SetCurrentDirectoryA(saved);
  return rc;
}
