// The job-start and job-end PJL texts.
#include "ui16/pjl_text.h"

#include <cstring>

#include "ui16/job_media.h"
#include "ui16/trace.h"
#include "win/strings.h"

namespace {

// Room for a whole PJL string of the model.
const int kPjlStringRoom = XPI_PJLSTRING_MAX + 1;

std::string PjlString(HFILE xpi, int id) {
  char buffer[kPjlStringRoom] = {};
  GetXPIpjlString(xpi, id, buffer, sizeof buffer);
  return buffer;
}

void AddLine(std::string& text, const std::string& line) { text += line + "\r\n"; }

void AddSet(std::string& text, const std::string& name, const std::string& value) {
  AddLine(text, "@PJL SET " + name + "=" + value);
}

// The PJL string id of the value chosen for option row `row`, or 0.
SHORT ChosenOptionValue(const GUI_INFO& gui, const DDIGUIINFO& priv, const PRNINFO* info, int row) {
  const PJLOPTION& option = info->lpPJLOptions[row];
  int chosen = 0;
  if (option.dwOption == 8) {
    chosen = priv.sMargins == 1 ? 1 : 0;  // edge to edge: the second value row
  } else {
    if (option.dwOption != 0 && (option.dwOption & gui.DeviceInfo.dwOptions) == 0) return 0;  // not installed
    const int rows = int(sizeof gui.sPJLValueIndex / sizeof gui.sPJLValueIndex[0]);
    chosen = row < rows ? gui.sPJLValueIndex[row] : 0;
  }
  const int value = option.sValueIndex + chosen;
  if (info->lpPJLValues == nullptr || chosen < 0 || value < 0 || value >= info->nPJLValues) {
    Tracef(2, "ERROR: PJL option %d has no value row %d\n", row, value);
    return 0;
  }
  return info->lpPJLValues[value].sidPJL;
}

// The value of the media line. The settings field holds the name of a
// media row or, in its first two bytes, a media index (as an INI file's
// "MediaTypeIndex" writes it); either way a row of the model names the
// media, as on the pages. A name of no row is taken as it stands, made safe.
std::string MediaValue(const DDIGUIINFO& priv, const PRNINFO* info) {
  char row[JOB_MEDIA_NAME_SIZE];
  const auto name = MediaName(priv, kMediaType);
  MediaNameOfIndex(info, priv.sMediaTypeIndex, name.text, row);
  std::string media = row[0] != '\0'     ? PjlSafeText(row, sizeof row, sizeof row)
                      : name.exists() ? PjlSafeText(name.text, name.size, name.size)
                                      : std::string();
  if (media.empty()) return "PLAINORRECYCLED";
  CharUpperBuff(media.data(), DWORD(media.size()));
  return media;
}

bool IsPostScriptWithoutPjl(const QLDEVMODE* record, const PRNINFO* info) {
  return info->sPDL == PDL_POSTSCRIPT && record->gui.sNoPJL != 0;
}

}  // namespace

std::string PjlSafeText(const char* text, size_t fieldSize, size_t limit) {
  std::string out;
  if (text == nullptr) return out;
  for (size_t i = 0; i < fieldSize && text[i] != '\0' && out.size() < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F || c == '"') continue;
    out += char(c);
  }
  return out;
}

std::string CreateStartJobPJL(LPCSTR docName, const QLDEVMODE* record, const PRNINFO* info, HFILE xpi) {
  TraceEnter("CreateStartJobPJL");
  const DDIGUIINFO& priv = record->gui;
  const GUI_INFO& gui = priv.gui_info;
  std::string text;
  if (IsPostScriptWithoutPjl(record, info)) {
    text = "%!PS-Adobe-3.0\r\n";
    TraceLeave("CreateStartJobPJL");
    return text;
  }

  if (docName != nullptr) {
    // The name comes from the application: it never ends the line or the
    // quoted value.
    const std::string name = PjlSafeText(docName, SIZE_MAX, PJL_JOB_NAME_MAX);
    AddLine(text, std::string((info->dwNativeOpt & 4) ? "@PJL JOB DISPLAY=\"" : "@PJL JOB NAME=\"") + name + "\"");
  }

  if (info->sColorMode == COLORMODE_COLOR || info->sColorMode == COLORMODE_COLOR_ALT) {
    const char* mode = record->dm.dmColor == DMCOLOR_COLOR ? "COLOR" : "GRAYSCALE";
    AddSet(text, "RENDERMODE", mode);
    if (info->dwGUIFeatures & 2) AddSet(text, "DATAMODE", mode);
  }

  AddSet(text, PjlString(xpi, info->sidResolution), std::to_string(LONG(priv.ulResolution)));

  if (info->dwGUIFeatures & 1) AddSet(text, "MEDIATYPE", MediaValue(priv, info));

  if (gui.sOutputPJLsid != 0)
    AddSet(text, PjlString(xpi, info->sidDestination), PjlString(xpi, gui.sOutputPJLsid));

  if (info->lpPJLOptions != nullptr) {
    for (int row = 0; row < info->nPJLOptions; ++row) {
      const SHORT value = ChosenOptionValue(gui, priv, info, row);
      if (value != 0) AddSet(text, PjlString(xpi, info->lpPJLOptions[row].sidPJL), PjlString(xpi, value));
    }
  }
  TraceLeave("CreateStartJobPJL");
  return text;
}

std::string CreateEndJobPJL(const QLDEVMODE* record, const PRNINFO* info) {
  TraceEnter("CreateEndJobPJL");
  std::string text = IsPostScriptWithoutPjl(record, info) ? "" : "@PJL EOJ\r\n";
  TraceLeave("CreateEndJobPJL");
  return text;
}
