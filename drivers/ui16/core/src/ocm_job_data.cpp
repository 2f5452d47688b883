// The output-module job data from a settings record and its model.
#include "ui16/ocm_job_data.h"

#include <cstring>

#include "ui16/printer_data.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"

namespace {

// Copies a text of at most `fieldSize` bytes (not always terminated) into
// a zero-terminated field of `outSize` bytes, cut to fit.
void CopyField(char* out, size_t outSize, const char* in, size_t fieldSize) {
  size_t n = strnlen(in, fieldSize);
  if (n > outSize - 1) n = outSize - 1;
  std::memcpy(out, in, n);
  out[n] = '\0';
}

// The output-module values of one kind of colour option into `field` (16
// values): entry i is the value chosen for option row i (the record keeps
// choices for the first four rows; later rows take their first value).
// Both fields are copied bytewise: they may lie at any address.
void FillColorOptions(const PRNINFO* info, const COLOR_OPTION* rows, int nRows, const void* choices, void* field) {
  if (rows == nullptr || info->lpColorValues == nullptr) return;
  SHORT chosen[4];
  std::memcpy(chosen, choices, sizeof chosen);
  uint32_t values[16] = {};
  for (int i = 0; i < nRows && i < 16; ++i) {
    const int value = rows[i].sValueIndex + (i < 4 ? chosen[i] : 0);
    if (value >= 0 && value < info->nColorValues) values[i] = info->lpColorValues[value].dwOCMValue;
  }
  std::memcpy(field, values, sizeof values);
}

// A stored colour-profile or screen path (`get` reads it). A path that does
// not fit the field is left out rather than cut to another file's name.
void StoredPath(LPCSTR device, void (*get)(LPCSTR, LPSTR), const char* what, char* out, size_t outSize) {
  char path[260] = {};
  get(device, path);
  const size_t n = strnlen(path, sizeof path);
  if (n >= outSize) {
    Tracef(2, "ERROR: %s path too long (%d)\n", what, int(n));
    return;
  }
  std::memcpy(out, path, n + 1);
}

}  // namespace

void devmode2ocmdata(LPCSTR device, QLDEVMODE* record, ui16::ocm_data* out, const PRNINFO* info) {
  TraceEnter("devmode2ocmdata");
  std::memset(out, 0, sizeof *out);
  GUI_INFO& gui = *GuiInfo(record);

  // The model name comes from the printer unless the record caches it.
  char model[CCHDEVICENAME] = {};
  TextField name = ModelNameCache(gui);
  if (!name.exists()) name = {model, sizeof model};
  if (name.text[0] == '\0') GetModelName(device, name.text);
  CopyField(out->model_name, sizeof out->model_name, name.text, name.size);
  CopyField(out->xpi_name, sizeof out->xpi_name, gui.tcXPIName, sizeof gui.tcXPIName);
  out->dwColorFormat = gui.dwColorFormat;

  if (info->lpScreening != nullptr && gui.sScreening >= 0 && gui.sScreening < info->nScreening)
    out->sScreening = info->lpScreening[gui.sScreening].dwOCMValue;

  FillColorOptions(info, info->lpTextColorOptions, info->nTextColorOptions, gui.sTextOption, out->dwTextOption);
  FillColorOptions(info, info->lpImageColorOptions, info->nImageColorOptions, gui.sImageOption,
                   out->dwImageOption);
  FillColorOptions(info, info->lpGraphicsColorOptions, info->nGraphicsColorOptions, gui.sGraphicsOption,
                   out->dwGraphicsOption);
  FillColorOptions(info, info->lpGeneralColorOptions, info->nGeneralColorOptions, gui.sGeneralOption,
                   out->dwGeneralOption);

  out->sProfile = gui.sProfile;
  if (gui.sProfile == 2) StoredPath(device, GetProfile, "Profile", out->profile_name, sizeof out->profile_name);
  out->sScreen = gui.sScreen;
  if (gui.sScreen == 1) StoredPath(device, GetScreen, "Screen", out->screen_name, sizeof out->screen_name);

  if (info->lpResolutions != nullptr && gui.sResolution >= 0 && gui.sResolution < info->nResolutions) {
    out->sXResolution = info->lpResolutions[gui.sResolution].sXResolution;
    out->sYResolution = info->lpResolutions[gui.sResolution].sYResolution;
  }
  out->sContrast = record->gui.sContrast;
  out->sBrightness = record->gui.sBrightness;
  out->dwFlags = gui.dwOCMFlags;
  out->sData1 = gui.sOCMData1;
  out->sData2 = gui.sOCMData2;
  out->sData3 = gui.sOCMData3;
  out->sData4 = gui.sOCMData4;
  TraceLeave("devmode2ocmdata");
}
