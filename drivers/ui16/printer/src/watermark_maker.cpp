// The watermark maker request: the request file, the maker's runs and what
// they report (ui16/watermark_maker.h).
#include "ui16/watermark_maker.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ui16/driver_files.h"
#include "ui16/printer_data.h"
#include "ui16/printer_folder.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/process.h"
#include "win/profile.h"
#include "win/strings.h"
#include "win/system.h"
#include "win/thread.h"

namespace {

// Has an external program render a watermark into files. A request file carries the settings out
// and the results back: it is written and read back for checking, the maker runs on it under a
// time limit, and its answers are taken from the same section. A first run makes the mono file,
// and a second one makes a colour file where the target calls for it. The wait limit is shared by
// all runs. Deletion goes through a check that the path looks like a file made here.
DWORD g_waitMs = WM_MAKER_WAIT_MS;

// Stops at the first null or at the field's size, so a field filled to its last byte is not read
// past its end.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

bool HasControl(const std::string& text) {
  // The unsigned type matters: as a signed char, a byte such as 0xE9 would be negative and be
  // taken for a control character.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// A value as the profile functions give it back unchanged: one with blanks
// at an end, or surrounded by quotes, is written inside double quotes (the
// reader takes one pair off again).
std::string Quoted(const std::string& value) {
  // isspace needs a value in the range of unsigned char; a negative char would be undefined
  // behaviour.
  const bool edgeBlank = !value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                                            std::isspace(static_cast<unsigned char>(value.back())));
  const bool edgeQuotes = value.size() >= 2 && value.front() == value.back() &&
                          (value.front() == '"' || value.front() == '\'');
  // " Draft" is written with quotes around it to keep its blank. A value that already has quotes
  // gets a second pair, of which the reader removes the outer one. An empty value stays as it is.
  return edgeBlank || edgeQuotes ? "\"" + value + "\"" : value;
}

std::string Number(long value) { return std::to_string(value); }

// The grey of a colour (0x00BBGGRR) in all three channels.
DWORD GreyOf(DWORD colour) {
  const DWORD r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // The weights add up to 256, so the shift brings the sum back to 0..255 and white stays 255.
  // Pure red, 0x000000FF, gives 255 * 74 >> 8 = 73 and so 0x00494949.
  const DWORD grey = (r * 74 + g * 155 + b * 27) >> 8;
  return grey | (grey << 8) | (grey << 16);
}

using Key = WatermarkRequestKey;

}  // namespace

std::vector<Key> WatermarkRequestKeys(const WatermarkMakerTarget& target, const watermark& w, const std::string& output,
                             bool colourRun) {
  // The last member of a key marks free text, which WriteWatermarkRequest checks for control
  // characters; the numbers need no such check.
  std::vector<Key> keys = {
      {"Printer", Field(target.device, 260), true},
      {"OutputFile", output, true},
      {"Type", Number(SHORT(w.ulWMType)), false},
      {"Resolution", Number(w.sWMResolution), false},
      {"ImageDriver", Number(target.sPDL == 3 ? 1 : 0), false},
      {"Angle", Number(w.sWMAngle), false},
  };
  // Every kind other than image gets the text keys.
  if (w.ulWMType != WM_KIND_IMAGE) {
    // The mono run asks for the grey of the colour, unless sPDL is 3; the colour run keeps the
    // colour as it is.
    const DWORD colour = target.sPDL == 3 || colourRun ? w.ulWMColor : GreyOf(w.ulWMColor);
    keys.insert(keys.end(), {{"text.String", Field(w.tcWMString, sizeof w.tcWMString), true},
                             {"text.Face", Field(w.tcWMFace, sizeof w.tcWMFace), true},
                             {"text.CharSet", Number(w.ucWMCharSet), false},
                             {"text.Outline", Number(w.bOutline), false},
                             {"text.PtSize", Number(w.sWMPtSize), false},
                             {"text.Color", Number(LONG(colour)), false},
                             {"text.Bold", Number(w.bWMBold), false},
                             {"text.Italic", Number(w.bWMItalic), false},
                             {"text.AutoFontChange", "0", false},
                             {"text.RightToLeft", Number(w.bRTL), false}});
    if (colourRun) keys.push_back({"text.FontChange", "0", false});
  } else {
    keys.insert(keys.end(), {{"image.File", Field(w.tcImageName, sizeof w.tcImageName), true},
                             {"image.Scale.x", Number(w.lScaleX), false},
                             {"image.Scale.y", Number(w.lScaleY), false}});
  }
  // The result keys are present from the start, and Make reads the answers from them after the
  // run.
  keys.insert(keys.end(), {{"Size.x", "-1", false}, {"Size.y", "-1", false}, {"Result", "-1", false}});
  return keys;
}

bool WriteWatermarkRequest(const std::string& request, const std::vector<Key>& keys) {
  // All values are checked before the file is touched, so a refused request changes nothing on
  // disk. A line break inside a value would end its line in the file.
  for (const Key& k : keys)
    if (k.text && HasControl(k.value)) {
      Tracef(1, "ERROR: watermark request refused: %s holds a control character\n", k.name);
      return false;
    }
  // Clears what an earlier request left. The colour run uses the same file as the mono run, and
  // leftover keys would upset the count below.
  WritePrivateProfileString(WM_MAKER_SECTION, nullptr, nullptr, request.c_str());
  for (const Key& k : keys)
    if (!WritePrivateProfileString(WM_MAKER_SECTION, k.name, Quoted(k.value).c_str(), request.c_str())) {
      Tracef(1, "ERROR: watermark request %s: %s not written\n", request.c_str(), k.name);
      return false;
    }
  // Without a key name the call returns all key names, each ended by a null, with an empty name
  // after the last. Counting them shows keys that were not asked for.
  std::vector<char> names(8192);
  const DWORD n = GetPrivateProfileString(WM_MAKER_SECTION, nullptr, "", names.data(), DWORD(names.size()),
                                          request.c_str());
  size_t count = 0;
  for (const char* p = names.data(); p < names.data() + n && *p; p += std::strlen(p) + 1) ++count;
  bool same = count == keys.size();
  for (const Key& k : keys) {
    // Room for one character more than expected, plus the null. For "Arial" that is 7 bytes, so a
    // stored "ArialX" comes back whole and differs instead of being cut to a match.
    std::vector<char> value(k.value.size() + 2);
    // The fallback is a control character, which no accepted text can hold, so a missing key
    // differs even from an empty value.
    GetPrivateProfileString(WM_MAKER_SECTION, k.name, "\x01", value.data(), DWORD(value.size()), request.c_str());
    same = same && k.value == value.data();
  }
  if (!same) Tracef(1, "ERROR: watermark request %s does not read back as written\n", request.c_str());
  return same;
}

namespace {

// One run of the maker on the request, waited for. kDone when it ended.
WatermarkMakerOutcome RunMaker(const std::string& maker, const std::string& request) {
  // CreateProcess may write into the command line, so it gets the string's own buffer and not a
  // constant.
  std::string commandLine = mfp::BuildCommandLine({maker, request});
  STARTUPINFO start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  if (!CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
    Tracef(1, "ERROR: the watermark maker %s cannot be started.  error=%ld\n", maker.c_str(), GetLastError());
    return WatermarkMakerOutcome::kNoMaker;
  }
  WatermarkMakerOutcome outcome = WatermarkMakerOutcome::kDone;
  // Any result but a normal end, a failed wait included, is handled as a timeout.
  if (WaitForSingleObject(process.hProcess, g_waitMs) != WAIT_OBJECT_0) {
    Tracef(1, "ERROR: the watermark maker did not end within %lu ms and was stopped\n", g_waitMs);
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess returns before the process is gone. The wait gives it up to five seconds to
    // end, so that it no longer holds the files the caller is about to delete.
    WaitForSingleObject(process.hProcess, 5000);
    outcome = WatermarkMakerOutcome::kTimedOut;
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // A non-zero exit code is only traced and the outcome stays kDone; the caller goes by the
    // result keys.
    if (code != 0) Tracef(2, "ERROR: the watermark maker ended with %lu\n", code);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return outcome;
}

// An unsigned 16-bit result key, widened: 65535 when it is missing.
LONG ReadResult(const std::string& request, const char* key) {
  return LONG(GetPrivateProfileInt16(WM_MAKER_SECTION, key, -1, request.c_str()));
}

std::string FilePath(const WatermarkMakerTarget& target, DWORD tick, const char* extension) {
  char path[MAX_PATH] = {};
  // Eight hex digits, padded with zeros: tick 1234567 gives 0012D687.WM. IsOwnWatermarkFile checks
  // for this pattern, so the two must change together.
  std::snprintf(path, sizeof path, "%s\\%08lX.%s", target.folder, static_cast<unsigned long>(tick), extension);
  return path;
}

// The result files are named by their short path, which has to fit into the record's WM_PATH_SIZE
// fields; the request file keeps the long one.
std::string ShortFilePath(const WatermarkMakerTarget& target, DWORD tick, const char* extension) {
  char path[MAX_PATH] = {};
  std::snprintf(path, sizeof path, "%s", FilePath(target, tick, extension).c_str());
  MakeShortPathName(path, sizeof path);
  return path;
}

void SetPath(char (&field)[WM_PATH_SIZE], const std::string& path) {
  std::memset(field, 0, sizeof field);
  // A longer path is cut, leaving the last byte null, so Make compares the length with
  // WM_PATH_SIZE itself.
  std::memcpy(field, path.c_str(), std::min(path.size(), sizeof field - 1));
}

// A maker stopped mid-way may have left a partial file: it is not kept.
void DropFile(LPCSTR folder, char (&field)[WM_PATH_SIZE]) {
  const std::string path = Field(field, sizeof field);
  // The field is cleared even when the path does not pass the check and the file stays.
  if (IsOwnWatermarkFile(folder, path.c_str())) DeleteFile(path.c_str());
  std::memset(field, 0, sizeof field);
}

// Fills the record step by step: resolution, mono file, size, then the colour file. Once a request
// has been written, every way out deletes the request file.
WatermarkMakerOutcome Make(const WatermarkMakerTarget& target, watermark* w, BOOL monoOnly, DWORD* answer) {
  *answer = 0;
  if (target.device == nullptr || target.folder == nullptr || target.folder[0] == '\0')
    return WatermarkMakerOutcome::kRefused;
  char maker[DRIVER_PATH_SIZE] = {};
  QLDEVMODE stored{};
  // The printer's stored settings take precedence; the target's resolution serves when they cannot
  // be read. It must be in the record before the request keys are built from it.
  const DWORD resolution = GetDevMode(target.device, &stored) ? stored.gui.ulResolution : target.ulResolution;
  w->sWMResolution = SHORT(resolution & 0xFFFF);

  // One tick names the request, the mono file and the colour file, so the files of one call share
  // their stem.
  const DWORD tick = GetTickCount();
  const std::string mono = ShortFilePath(target, tick, "WM");
  const std::string request = FilePath(target, tick, "INI");
  if (mono.size() >= WM_PATH_SIZE) return WatermarkMakerOutcome::kRefused;
  SetPath(w->tcMonoName, mono);
  if (!WriteWatermarkRequest(request, WatermarkRequestKeys(target, *w, mono, false))) {
    DeleteFile(request.c_str());
    std::memset(w->tcMonoName, 0, sizeof w->tcMonoName);
    return WatermarkMakerOutcome::kRefused;
  }
  if (!FindDependentFile(target.device, WM_MAKER_VALUE, WM_MAKER_PROGRAM, maker)) {
    Tracef(1, "ERROR: no watermark maker among the driver files of '%s'\n", target.device);
    DeleteFile(request.c_str());
    return WatermarkMakerOutcome::kNoMaker;
  }
  WatermarkMakerOutcome outcome = RunMaker(maker, request);
  if (outcome == WatermarkMakerOutcome::kTimedOut) DropFile(target.folder, w->tcMonoName);
  if (outcome != WatermarkMakerOutcome::kDone) {
    DeleteFile(request.c_str());
    return outcome;
  }
  // The answers must be read now, because writing the colour request clears the section.
  w->lWidth = ReadResult(request, "Size.x");
  w->lHeight = ReadResult(request, "Size.y");
  *answer = DWORD(ReadResult(request, "Result"));
  if (w->ulWMType == WM_KIND_TEXT)
    w->bChanged = SHORT(GetPrivateProfileInt16(WM_MAKER_SECTION, "text.FontChange", 0, request.c_str()));

  if (target.sPDL == 3 || target.sPDL == 4) {
    // One file serves as both here, so both fields hold the same path and no second run is made.
    std::memcpy(w->tcColorName, w->tcMonoName, sizeof w->tcColorName);
  } else if (monoOnly || (target.sColorMode != 1 && target.sColorMode != 42)) {
    std::memset(w->tcColorName, 0, sizeof w->tcColorName);
  } else {
    const std::string colour = ShortFilePath(target, tick, "CWM");
    SetPath(w->tcColorName, colour);
    if (colour.size() >= WM_PATH_SIZE || !WriteWatermarkRequest(request, WatermarkRequestKeys(target, *w, colour, true))) {
      outcome = WatermarkMakerOutcome::kRefused;
    } else {
      outcome = RunMaker(maker, request);
    }
    if (outcome != WatermarkMakerOutcome::kDone) {
      // When the colour run fails, its name is cleared and the answer becomes 0, but the mono file
      // and its size stay in the record.
      DropFile(target.folder, w->tcColorName);
      *answer = 0;
    }
  }
  DeleteFile(request.c_str());
  return outcome;
}

}  // namespace

// Answers the previous limit, so a caller can put it back. The new one holds for all later runs,
// for every printer.
DWORD SetWatermarkMakerWait(DWORD milliseconds) {
  const DWORD before = g_waitMs;
  g_waitMs = milliseconds;
  return before;
}

// Answers the Result of the mono run, and 0 whenever the outcome is not kDone. `outcome` may be
// null, `record` may not.
DWORD MakeWatermarkFiles(const WatermarkMakerTarget& target, watermark* record, BOOL monoOnly,
                         WatermarkMakerOutcome* outcome) {
  TraceEnter("MakeWatermarkFiles");
  DWORD answer = 0;
  const WatermarkMakerOutcome how = Make(target, record, monoOnly, &answer);
  if (outcome != nullptr) *outcome = how;
  TraceLeave("MakeWatermarkFiles");
  return answer;
}

// Accepts only a file directly in `folder`, with eight hex digits and the extension WM or CWM in
// either case. `folder` is compared without a closing slash, as the path is cut before its last
// one.
bool IsOwnWatermarkFile(LPCSTR folder, LPCSTR path) {
  if (folder == nullptr || path == nullptr) return false;
  const std::string p = path;
  const size_t slash = p.find_last_of("\\/");
  if (slash == std::string::npos) return false;
  const std::string dir = p.substr(0, slash), name = p.substr(slash + 1);
  char shortFolder[MAX_PATH] = {};
  std::snprintf(shortFolder, sizeof shortFolder, "%s", folder);
  // The record holds short paths, so the folder is compared in its short form too.
  MakeShortPathName(shortFolder, sizeof shortFolder);
  if (lstrcmpiA(dir.c_str(), folder) != 0 && lstrcmpiA(dir.c_str(), shortFolder) != 0) return false;
  // A name without a dot gives npos and is refused as well. The extension runs from the first dot,
  // so 0012D687.WM.BAK does not pass.
  const size_t dot = name.find('.');
  if (dot != 8) return false;
  for (size_t i = 0; i < 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  const std::string ext = name.substr(dot);
  return lstrcmpiA(ext.c_str(), ".WM") == 0 || lstrcmpiA(ext.c_str(), ".CWM") == 0;
}

void DeleteWatermarkFiles(LPCSTR folder, watermark* record) {
  // When the mono name equals the watermark's text, it is not treated as a file: both fields are
  // cleared and nothing is deleted.
  const bool drawnByPrinter =
      record->tcMonoName[0] != '\0' &&
      strncmp(record->tcMonoName, record->tcWMString, sizeof record->tcWMString) == 0;
  // Pointers to the arrays keep the field size in the type.
  for (char(*field)[WM_PATH_SIZE] : {&record->tcMonoName, &record->tcColorName}) {
    const std::string path = Field(*field, WM_PATH_SIZE);
    if (!path.empty() && !drawnByPrinter) {
      if (IsOwnWatermarkFile(folder, path.c_str()))
        DeleteFile(path.c_str());
      else
        Tracef(1, "ERROR: '%s' is no watermark file of the printer folder: not deleted\n", path.c_str());
    }
    // The name goes even when the file was not deleted, so the record no longer refers to it.
    std::memset(*field, 0, WM_PATH_SIZE);
  }
}
