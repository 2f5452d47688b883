// The printer build's output-module job data: the text form and the
// 918-byte binary form.
#include "ui16/ocm_job_text.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "ui16/ocm_data.h"
#include "ui16/pjl_job_text.h"
#include "ui16/printer_values.h"
#include "ui16/quillon_section.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/windowsx.h"

namespace {

const struct {
  DWORD value;
  const char* name;
} kColorFormats[] = {
    {0, "OCM_COLOR_NONE"},         {0x1, "OCM_COLOR_BGR24"},      {0x2, "OCM_COLOR_RGB24"},
    {0x4, "OCM_COLOR_BGR32"},      {0x8, "OCM_COLOR_RGB32"},      {0x10, "OCM_COLOR_GRAY8"},
    {0x20, "OCM_COLOR_GRAY4"},     {0x40, "OCM_COLOR_GRAY2"},     {0x80, "OCM_COLOR_GRAY1"},
    {0x100, "OCM_COLOR_CMY24"},    {0x200, "OCM_COLOR_CMY3"},     {0x1000, "OCM_COLOR_CMYK32"},
    {0x2000, "OCM_COLOR_CMYK6"},   {0x4000, "OCM_COLOR_CMYK4"},   {0x8000, "OCM_COLOR_CMYK7"},
    {0x10000, "OCM_COLOR_CMYK8"},  {0x20000, "OCM_COLOR_CMYK16"},
};

std::string Value(HFILE xpi, int id) {
  char buffer[OCM_VALUE_SIZE];
  GetXPIpjlValue(xpi, id, buffer);
  return buffer;
}

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// What both forms take from outside the record.
struct Sources {
  std::string model, profile, screen;
  DWORD installed = 0;
};

bool TakeSources(LPCSTR printer, const QLDEVMODE* record, const PRNINFO* info, Sources* s) {
  const GUI_INFO& gui = record->gui.gui_info;
  LPDEVICE_INFO di = GetDeviceInfo(printer, info);
  if (di == nullptr) return false;
  s->installed = di->dwOptions;
  GlobalFreePtr(di);
  char text[MAX_PATH] = {};
  GetModelName(printer, text);
  s->model = Field(text, sizeof text);
  if (gui.sProfile == 2) {
    std::memset(text, 0, sizeof text);
    GetProfile(printer, text, sizeof text);
    s->profile = Field(text, sizeof text);
  }
  if (gui.sScreen == 1) {
    std::memset(text, 0, sizeof text);
    GetScreen(printer, text, sizeof text);
    s->screen = Field(text, sizeof text);
  }
  return true;
}

// The value row a choice picks in a table of `rows` rows, or -1.
int ValueRow(int first, int chosen, int rows) {
  const int row = first + chosen;
  return chosen >= 0 && row >= 0 && row < rows ? row : -1;
}

// The text form: entries while they fit, then only their estimated sizes.
class EntryText {
 public:
  EntryText(char* buffer, DWORD capacity) : buffer_(buffer), capacity_(capacity) {}
  void Add(const std::string& name, const std::string& value) {
    const uint64_t estimate = name.size() + value.size() + 6;
    if (full_ || size_ + estimate >= capacity_) {
      full_ = true;
      size_ += estimate;
      return;
    }
    const std::string entry = name + "=" + value;
    std::memcpy(buffer_ + size_, entry.c_str(), entry.size() + 1);
    size_ += entry.size() + 1;
  }
  void Add(const std::string& name, int number, const std::string& value) {
    Add(name + std::to_string(number), value);
  }
  int Finish(DWORD* size) const {
    uint64_t total = size_ + 1;
    if (total == ui16::kOcmDataPrinterSize) total += 1;
    *size = DWORD(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : total);
    return !full_ && total <= capacity_ ? 1 : 0;
  }

 private:
  char* buffer_;
  DWORD capacity_;
  uint64_t size_ = 0;
  bool full_ = false;
};

// The colour options of one object class in the text form.
// The record's choices are copied bytewise: the packed record keeps them at
// any address.
void ColorOptionEntries(EntryText& text, HFILE xpi, const PRNINFO* info, const COLOR_OPTION* rows, int nRows,
                        const void* choices, const char* intent, const char* preserve, const char* correction) {
  if (rows == nullptr || info->lpColorValues == nullptr) return;
  SHORT chosen[4];
  std::memcpy(chosen, choices, sizeof chosen);
  for (int i = 0; i < nRows && i < 4; ++i) {
    const int row = ValueRow(rows[i].sValueIndex, chosen[i], info->nColorValues);
    const std::string value = row < 0 ? "" : Value(xpi, WORD(info->lpColorValues[row].dwOCMValue & 0xFFFF));
    if (intent == nullptr)
      text.Add(correction, i, value);
    else if (i == 0)
      text.Add(intent, value);
    else if (i == 1)
      text.Add(preserve, value);
    else
      text.Add(correction, i, value);
  }
}

// The screening kind of row `row`: the number its string says (a model
// without that string keeps the kind in the row itself).
int ScreeningKind(HFILE xpi, const PRNINFO* info, int row) {
  const int id = WORD(info->lpScreening[row].dwOCMValue);
  const std::string text = Value(xpi, id);
  return text.empty() ? id : std::atoi(text.c_str());
}

// The value of option row `row` in the text form, or "".
std::string OptionValue(HFILE xpi, const GUI_INFO& gui, const PRNINFO* info, DWORD installed, int row) {
  const PJLOPTION& option = info->lpPJLOptions[row];
  if (option.dwOption != 0 && (option.dwOption & installed) == 0) return "";
  const int chosen = gui.sOCMValueIndex[row];
  if (chosen < 0) {
    if (chosen < -QL_USERVALUE_COUNT) return "";
    const char* value = gui.cOCMUserValue[-chosen - 1];
    if (!IsSafePjlUserValue(value, QL_USERVALUE_SIZE)) {
      if (strnlen(value, QL_USERVALUE_SIZE) != 0) Tracef(1, "ERROR: user value %d of option %d refused\n", -chosen, row);
      return "";
    }
    return Field(value, QL_USERVALUE_SIZE);
  }
  const int value = ValueRow(option.sValueIndex, chosen, info->lpPJLValues ? info->nPJLValues : 0);
  return value < 0 ? "" : Value(xpi, info->lpPJLValues[value].sidPJL);
}

int TextForm(char* buffer, DWORD* size, LPCSTR docName, const Sources& s, const QLDEVMODE* record,
             const PRNINFO* info, HFILE xpi) {
  const DDIGUIINFO& priv = record->gui;
  const GUI_INFO& gui = priv.gui_info;
  EntryText text(buffer, *size);
  text.Add("modelName", s.model);
  text.Add("xpiName", Field(gui.tcXPIName, sizeof gui.tcXPIName));
  text.Add("format", OcmColorFormatName(gui.dwColorFormat));
  if (info->lpScreening != nullptr && info->nScreening > 0) {
    const int row = gui.sScreening >= 0 && gui.sScreening < info->nScreening ? gui.sScreening : 0;
    const bool diffusion = ScreeningKind(xpi, info, row) == 2;
    text.Add("hts", diffusion ? "FALSE" : "TRUE");
    text.Add("errDiff", diffusion ? "TRUE" : "FALSE");
  }
  ColorOptionEntries(text, xpi, info, info->lpTextColorOptions, info->nTextColorOptions, gui.sTextOption,
                     "intentText", "preserveKText", "correctionText");
  ColorOptionEntries(text, xpi, info, info->lpImageColorOptions, info->nImageColorOptions, gui.sImageOption,
                     "intentImage", "preserveKImage", "correctionImage");
  ColorOptionEntries(text, xpi, info, info->lpGraphicsColorOptions, info->nGraphicsColorOptions,
                     gui.sGraphicsOption, "intentGraphics", "preserveKGraphics", "correctionGraphics");
  ColorOptionEntries(text, xpi, info, info->lpGeneralColorOptions, info->nGeneralColorOptions, gui.sGeneralOption,
                     nullptr, nullptr, "correctionGeneral");
  text.Add("cmm", gui.sProfile == 1 ? "FALSE" : "TRUE");
  if (gui.sProfile == 2) text.Add("profile", s.profile);
  if (gui.sScreen == 1) text.Add("halftone", s.screen);
  const bool resolution =
      info->lpResolutions != nullptr && gui.sResolution >= 0 && gui.sResolution < info->nResolutions;
  text.Add("dpi.x", std::to_string(resolution ? info->lpResolutions[gui.sResolution].sXResolution : 0));
  text.Add("dpi.y", std::to_string(resolution ? info->lpResolutions[gui.sResolution].sYResolution : 0));
  text.Add("contrast", std::to_string(priv.sContrast));
  text.Add("brightness", std::to_string(priv.sBrightness));
  if (docName != nullptr) text.Add("jobName", PjlDocumentName(docName));
  if (info->sidDestination != 0 && (info->dwNativeDst | info->dwAvailDst) != 0 && gui.sOutputOCMsid != 0) {
    const std::string name = Value(xpi, info->sidDestination);
    if (!name.empty()) text.Add(name, Value(xpi, gui.sOutputOCMsid));
  }
  if (info->lpPJLOptions != nullptr) {
    for (int row = 0; row < info->nPJLOptions && row < QL_OPTIONVALUE_COUNT; ++row) {
      const std::string value = OptionValue(xpi, gui, info, s.installed, row);
      const std::string name = Value(xpi, info->lpPJLOptions[row].sidPJL);
      if (!value.empty() && !name.empty()) text.Add(name, value);
    }
  }
  return text.Finish(size);
}

// The binary values of one object class's colour options (16 entries; the
// record keeps choices for the first four, later options take their first
// value).
void ColorOptionValues(const PRNINFO* info, const COLOR_OPTION* rows, int nRows, const void* choices,
                       void* field) {
  SHORT chosen[4];
  std::memcpy(chosen, choices, sizeof chosen);
  uint32_t values[16] = {};
  if (rows != nullptr && info->lpColorValues != nullptr) {
    for (int i = 0; i < nRows && i < 16; ++i) {
      const int row = ValueRow(rows[i].sValueIndex, i < 4 ? chosen[i] : 0, info->nColorValues);
      if (row >= 0) values[i] = info->lpColorValues[row].dwOCMValue;
    }
  }
  std::memcpy(field, values, sizeof values);
}

void CopyText(char* out, size_t outSize, const std::string& text) {
  const size_t n = text.size() < outSize ? text.size() : outSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

int BinaryForm(void* buffer, DWORD* size, const Sources& s, const QLDEVMODE* record, const PRNINFO* info) {
  const bool fits = *size >= ui16::kOcmDataPrinterSize;
  *size = DWORD(ui16::kOcmDataPrinterSize);
  if (!fits) return 0;
  const DDIGUIINFO& priv = record->gui;
  const GUI_INFO& gui = priv.gui_info;
  ui16::ocm_data d{};
  CopyText(d.model_name, sizeof d.model_name, s.model);
  CopyText(d.xpi_name, sizeof d.xpi_name, Field(gui.tcXPIName, sizeof gui.tcXPIName));
  d.dwColorFormat = gui.dwColorFormat;
  if (info->lpScreening != nullptr && gui.sScreening >= 0 && gui.sScreening < info->nScreening)
    d.sScreening = info->lpScreening[gui.sScreening].dwOCMValue;
  ColorOptionValues(info, info->lpTextColorOptions, info->nTextColorOptions, gui.sTextOption, d.dwTextOption);
  ColorOptionValues(info, info->lpImageColorOptions, info->nImageColorOptions, gui.sImageOption, d.dwImageOption);
  ColorOptionValues(info, info->lpGraphicsColorOptions, info->nGraphicsColorOptions, gui.sGraphicsOption,
                    d.dwGraphicsOption);
  ColorOptionValues(info, info->lpGeneralColorOptions, info->nGeneralColorOptions, gui.sGeneralOption,
                    d.dwGeneralOption);
  d.sProfile = gui.sProfile;
  // A path that does not fit its field is left out, not cut to another
  // file's name.
  if (gui.sProfile == 2 && s.profile.size() < sizeof d.profile_name) CopyText(d.profile_name, sizeof d.profile_name, s.profile);
  d.sScreen = gui.sScreen;
  if (gui.sScreen == 1 && s.screen.size() < sizeof d.screen_name) CopyText(d.screen_name, sizeof d.screen_name, s.screen);
  if (info->lpResolutions != nullptr && gui.sResolution >= 0 && gui.sResolution < info->nResolutions) {
    d.sXResolution = info->lpResolutions[gui.sResolution].sXResolution;
    d.sYResolution = info->lpResolutions[gui.sResolution].sYResolution;
  }
  d.sContrast = priv.sContrast;
  d.sBrightness = priv.sBrightness;
  d.dwFlags = gui.dwOCMFlags;
  d.sData1 = gui.sOCMData1;
  d.sData2 = gui.sOCMData2;
  d.sData3 = gui.sOCMData3;
  d.sData4 = gui.sOCMData4;
  std::memcpy(buffer, &d, ui16::kOcmDataPrinterSize);
  return 1;
}

}  // namespace

void GetXPIpjlValue(HFILE xpi, int id, LPSTR buffer) {
  buffer[0] = '\0';
  if (id > 0) GetXPIpjlString(xpi, id, buffer, OCM_VALUE_SIZE);
}

const char* OcmColorFormatName(DWORD format) {
  for (const auto& f : kColorFormats)
    if (f.value == format) return f.name;
  return "";
}

int devmode2ocmdata(LPVOID buffer, DWORD* size, LPCSTR docName, LPCSTR printer, const QLDEVMODE* record,
                    const PRNINFO* info, HFILE xpi) {
  TraceEnter("devmode2ocmdata");
  int answer = 0;
  try {
    Sources s;
    if (!TakeSources(printer, record, info, &s)) {
      Tracef(0, "ERROR: no memory for the output-module data\n");
    } else {
      // Without a buffer only the size needed is answered.
      char none = 0;
      if (buffer == nullptr) *size = 0;
      char* out = buffer != nullptr ? static_cast<char*>(buffer) : &none;
      std::memset(out, 0, *size);
      answer = (info->dwGUIFeatures & OCM_TEXT_FORM_FLAG) ? TextForm(out, size, docName, s, record, info, xpi)
                                                          : BinaryForm(out, size, s, record, info);
    }
  } catch (const std::bad_alloc&) {
    Tracef(0, "ERROR: no memory for the output-module data\n");
    answer = 0;
  }
  TraceLeave("devmode2ocmdata");
  return answer;
}

int CreateStartJobOCMData(LPVOID buffer, DWORD* size, LPCSTR docName, LPCSTR printer, const QLDEVMODE* record,
                          const PRNINFO* info, HFILE xpi) {
  return devmode2ocmdata(buffer, size, docName, printer, record, info, xpi);
}

int CreateStartSheetOCMData(LPVOID buffer, DWORD* size, LPCSTR printer, const QLDEVMODE* record,
                            const PRNINFO* info, HFILE xpi) {
  return devmode2ocmdata(buffer, size, nullptr, printer, record, info, xpi);
}

int CreateEndJobOCMData(LPVOID buffer, DWORD* size, LPCSTR printer, const QLDEVMODE* record, const PRNINFO* info,
                        HFILE xpi) {
  return devmode2ocmdata(buffer, size, nullptr, printer, record, info, xpi);
}
