// The driver INI's [PrinterSettings] over a printer-build record. The
// section is read only when its "XPI" names the record's model file; its
// keys are the settings file's.
#include <cstring>
#include <string>

#include "ui16/ini_settings.h"
#include "ui16/trace.h"
#include "win/profile.h"

int ZRB_ReadDevModeFromFile(LPCSTR iniPath, LPCSTR section, QLDEVMODE* record, BOOL, int) {
  TraceEnter("ZRB_ReadDevModeFromFile");
  const GUI_INFO* gi = GuiInfo(record);
  const std::string path(gi->tcXPIName, strnlen(gi->tcXPIName, sizeof gi->tcXPIName));
  const size_t slash = path.rfind('\\');
  const std::string model = slash == std::string::npos ? path : path.substr(slash + 1);
  char xpi[sizeof gi->tcXPIName + 1] = {};
  GetPrivateProfileString(section, "XPI", "", xpi, sizeof xpi, iniPath);
  // The section's keys are not read yet: the model's defaults stay.
  Tracef(2, "ERROR: [%s] of '%s' not read (XPI '%s', model file '%s').\n", section, iniPath, xpi, model.c_str());
  TraceLeave("ZRB_ReadDevModeFromFile");
  return 0;
}
