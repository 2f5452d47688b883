// The printer fonts the model describes and the stored substitution table.
#include <cstring>

#include "gui_call.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/strings.h"
#include "win/windowsx.h"

extern "C" {

// The first font of each font group; the caller asks with a null list for
// the count and then passes a list of that many entries.
LONG GUIGETFONTLIST(LONG* groups, DWORD, LPDDIGUIINFO priv) {
  CallModel model(&priv->gui_info, "GuiGetFontList", false);
  if (!model.ok()) return 0;
  const int count = GetXPIFontList(model.file(), nullptr, 0);
  return groups != nullptr ? GetXPIFontList(model.file(), groups, count) : count;
}

// The metrics of the font group that begins with `font`; the caller asks
// with a null buffer for the size and then passes a buffer of that size.
LONG GUIGETFONTPFM(LONG font, LPVOID output, DWORD, LPDDIGUIINFO priv) {
  CallModel model(&priv->gui_info, "GuiGetFontPfm", false);
  if (!model.ok()) return 0;
  const WORD size = GetXPIFontMetric(model.file(), nullptr, 0, font);
  return output != nullptr ? GetXPIFontMetric(model.file(), output, size, font) : size;
}

LONG GUIGETFONTSUBSTITUTIONS(LPVOID output, LPCSTR device, LPDDIGUIINFO priv) {
  if (priv->ulNumResFonts == 0) return 0;
  char printer[MAX_PATH] = {};
  lstrcpyn(printer, device != nullptr ? device : "", sizeof printer);
  LPSTR table = nullptr;
  const DWORD size = GetFontSubs(printer, &table);
  if (output != nullptr && size > 0) std::memcpy(output, table, size);
  GlobalFreePtr(table);
  return LONG(size);
}

}  // extern "C"
