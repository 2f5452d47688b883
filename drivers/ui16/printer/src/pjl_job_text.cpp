// The printer build's PJL job texts.
#include "ui16/pjl_job_text.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "ui16/pjl_splice.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/windowsx.h"

namespace {

const size_t kDocumentNameRead = 4096;

bool IsPjlUnsafe(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"'; }

// A PJL string of the model (at most its 255 characters).
std::string PjlString(HFILE xpi, int id) {
  if (id == 0) return "";
  char buffer[XPI_PJLSTRING_MAX + 1] = {};
  GetXPIpjlString(xpi, id, buffer, sizeof buffer);
  return buffer;
}

// The text being built: whole lines while they fit, then only the count.
class LineText {
 public:
  LineText(LPSTR buffer, DWORD capacity) : buffer_(buffer), capacity_(capacity) {}
  void Add(const std::string& line) {
    if (full_ || length_ + line.size() + 1 > capacity_) {
      full_ = true;
      length_ += DWORD(line.size());
      return;
    }
    length_ += AppendIfRoom(buffer_, capacity_, length_, line.c_str());
  }
  void Set(const std::string& name, const std::string& value) { Add("@PJL SET " + name + "=" + value + "\r\n"); }
  // Size with the terminator; 1 when the whole text is in the buffer.
  int Finish(DWORD* size) const {
    *size = length_ + 1;
    return full_ ? 0 : 1;
  }

 private:
  LPSTR buffer_;
  DWORD capacity_;
  DWORD length_ = 0;
  bool full_ = false;
};

bool IsPostScriptWithoutPjl(const QLDEVMODE* record, const PRNINFO* info) {
  return info->sPDL == PDL_POSTSCRIPT && record->gui.sNoPJL != 0;
}

// The resolution line of the chosen resolution row. A printer-build row
// names a PJL string: a whole "@PJL" line is taken unchanged, any other text
// is the value of the model's resolution variable. A row without one (or a
// row of the 8-byte form) gives the variable the row's x resolution.
std::string ResolutionLine(const GUI_INFO& gui, const PRNINFO* info, HFILE xpi) {
  if (info->lpResolutions == nullptr || gui.sResolution < 0 || gui.sResolution >= info->nResolutions) return "";
  std::string value = std::to_string(info->lpResolutions[gui.sResolution].sXResolution);
  if (info->lpPrnResolutions != nullptr && gui.sResolution < info->nPrnResolutions) {
    SHORT id;
    std::memcpy(&id, &info->lpPrnResolutions[gui.sResolution].sidPJL, sizeof id);
    const std::string text = PjlString(xpi, id);
    if (text.rfind("@PJL", 0) == 0) {
      for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') return "";
      return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0 ? text : text + "\r\n";
    }
    if (!text.empty()) value = text;
  }
  const std::string name = PjlString(xpi, info->sidResolution);
  if (name.empty()) return "";
  return "@PJL SET " + name + "=" + value + "\r\n";
}

// The media line of media type `index` (counted from 1): the media row's
// PJL word as a whole line. A printer-layout row names its word by a PJL
// string; a row without one (and a native row) holds it in cMedia.
std::string MediaLine(SHORT index, const PRNINFO* info, HFILE xpi) {
  if (index < 1 || info->lpMediaType == nullptr || index > info->nMediaType) return "";
  const QLMEDIA_TYPE& row = info->lpMediaType[index - 1];
  std::string word(row.cMedia, strnlen(row.cMedia, sizeof row.cMedia));
  if (info->lpPrnMedia != nullptr && index <= info->nPrnMedia) {
    SHORT id;
    std::memcpy(&id, &info->lpPrnMedia[index - 1].sidPJL, sizeof id);
    if (id > 0) word = PjlString(xpi, id);
  }
  for (const char c : word)
    if (IsPjlUnsafe(static_cast<unsigned char>(c))) return "";
  if (word.empty()) return "";
  return "@PJL SET MEDIATYPE=" + word + "\r\n";
}

// The value of option row `row`, or "" when the row writes no line.
std::string OptionValue(const QLDEVMODE* record, const PRNINFO* info, HFILE xpi, DWORD installed, int row) {
  const DDIGUIINFO& priv = record->gui;
  const GUI_INFO& gui = priv.gui_info;
  const PJLOPTION& option = info->lpPJLOptions[row];
  int chosen = 0;
  if (option.dwOption == 8) {
    chosen = priv.sMargins == 1 ? 1 : 0;  // the margins option: edge to edge is the second value
  } else {
    if (option.dwOption != 0 && (option.dwOption & installed) == 0) return "";  // not installed
    chosen = gui.sPJLValueIndex[row];
    if (chosen < 0) {
      if (chosen < -QL_USERVALUE_COUNT) {
        Tracef(2, "ERROR: PJL option %d has user value %d\n", row, chosen);
        return "";
      }
      const char* value = gui.cPJLUserValue[-chosen - 1];
      if (strnlen(value, QL_USERVALUE_SIZE) == 0) return "";
      if (!IsSafePjlUserValue(value, QL_USERVALUE_SIZE)) {
        Tracef(1, "ERROR: user value %d of PJL option %d refused\n", -chosen, row);
        return "";
      }
      return std::string(value, strnlen(value, QL_USERVALUE_SIZE));
    }
  }
  const int value = option.sValueIndex + chosen;
  if (info->lpPJLValues == nullptr || value < 0 || value >= info->nPJLValues) {
    Tracef(2, "ERROR: PJL option %d has no value row %d\n", row, value);
    return "";
  }
  return PjlString(xpi, info->lpPJLValues[value].sidPJL);
}

DWORD InstalledOptions(LPCSTR printer, const PRNINFO* info) {
  LPDEVICE_INFO di = GetDeviceInfo(printer, info);
  if (di == nullptr) return 0;
  const DWORD options = di->dwOptions;
  GlobalFreePtr(di);
  return options;
}

}  // namespace

DWORD AppendIfRoom(LPSTR buffer, DWORD capacity, DWORD length, LPCSTR text) {
  const DWORD n = DWORD(std::strlen(text));
  if (uint64_t(length) + n + 1 <= capacity) std::memcpy(buffer + length, text, n + 1);
  return n;
}

std::string PjlDocumentName(LPCSTR name) {
  std::string out;
  if (name == nullptr) return out;
  for (size_t i = 0; i < kDocumentNameRead && name[i] != '\0' && out.size() < PJL_JOB_NAME_MAX; ++i)
    if (!IsPjlUnsafe(static_cast<unsigned char>(name[i]))) out += name[i];
  return out;
}

bool IsSafePjlUserValue(const char* value, size_t size) {
  const size_t n = strnlen(value, size);
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i)
    if (IsPjlUnsafe(static_cast<unsigned char>(value[i]))) return false;
  return true;
}

int CreateStartJobPJL(LPSTR buffer, DWORD* size, LPCSTR docName, LPCSTR printer, const QLDEVMODE* record,
                      const PRNINFO* info, HFILE xpi) {
  TraceEnter("CreateStartJobPJL");
  LineText text(buffer, *size);
  const DDIGUIINFO& priv = record->gui;
  const GUI_INFO& gui = priv.gui_info;
  if (IsPostScriptWithoutPjl(record, info)) {
    text.Add("%!PS-Adobe-3.0\r\n");
    TraceLeave("CreateStartJobPJL");
    return text.Finish(size);
  }
  if (docName != nullptr)
    text.Add(std::string((info->dwNativeOpt & 4) ? "@PJL JOB DISPLAY=\"" : "@PJL JOB NAME=\"") +
             PjlDocumentName(docName) + "\"\r\n");
  if (info->sColorMode == COLORMODE_COLOR) {
    const char* mode = record->dm.dmColor == DMCOLOR_COLOR ? "COLOR" : "GRAYSCALE";
    text.Set("RENDERMODE", mode);
    if (info->dwGUIFeatures & 2) text.Set("DATAMODE", mode);
  }
  text.Add(ResolutionLine(gui, info, xpi));
  text.Add(MediaLine(priv.sMediaTypeIndex, info, xpi));
  if (gui.sOutputPJLsid != 0 && info->sidDestination != 0) {
    const std::string name = PjlString(xpi, info->sidDestination), value = PjlString(xpi, gui.sOutputPJLsid);
    if (!name.empty() && !value.empty()) text.Set(name, value);
  }
  if (info->lpPJLOptions != nullptr) {
    const DWORD installed = InstalledOptions(printer, info);
    for (int row = 0; row < info->nPJLOptions && row < QL_OPTIONVALUE_COUNT; ++row) {
      const std::string value = OptionValue(record, info, xpi, installed, row);
      const std::string name = PjlString(xpi, info->lpPJLOptions[row].sidPJL);
      if (!value.empty() && !name.empty()) text.Set(name, value);
    }
  }
  TraceLeave("CreateStartJobPJL");
  return text.Finish(size);
}

int CreateEndJobPJL(LPSTR buffer, DWORD* size, const QLDEVMODE* record, const PRNINFO* info) {
  if (IsPostScriptWithoutPjl(record, info)) {
    *size = 0;
    return 1;
  }
  LineText text(buffer, *size);
  text.Add("@PJL EOJ\r\n");
  return text.Finish(size);
}

int SplicePjlFile(LPSTR buffer, DWORD capacity, DWORD* length, std::string& splicedFile) {
  splicedFile.clear();
  std::string text(buffer, strnlen(buffer, capacity));
  std::string used;
  file2pjl(text, used);
  if (text.size() + 1 > capacity) {
    Tracef(1, "ERROR: the PJL text with its file needs %d bytes of %d\n", int(text.size() + 1), int(capacity));
    std::memset(buffer, 0, capacity);
    *length = 0;
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = DWORD(text.size());
  splicedFile = used;
  return 1;
}
