// The monitor's message boxes: texts from its resources, formatted within
// a fixed size, and kept in front of other windows.
#include <cstdarg>
#include <cstdio>

#include "port_dialogs.h"
#include "win/resource.h"

namespace tcpmon {

int PortMessageBox(HWND owner, UINT style, UINT captionId, UINT textId, ...) {
  char format[512] = {}, caption[128] = {};
  LoadStringA(ModuleInstance(), textId, format, sizeof format);
  LoadStringA(ModuleInstance(), captionId, caption, sizeof caption);
  char text[1024 + 2];
  va_list args;
  va_start(args, textId);
  int n = std::vsnprintf(text, 1024 + 1, format, args);
  va_end(args);
  size_t length = n < 0 ? 0 : n > 1024 ? 1024 : static_cast<size_t>(n);
  text[length] = '\n';
  text[length + 1] = '\0';
  // The original kept a box in front with a hook and a timer; a box that
  // asks for the foreground and the top of the windows does the same.
  if (!(style & MB_SYSTEMMODAL)) style |= MB_SETFOREGROUND | MB_TOPMOST;
  return MessageBoxA(owner, text, caption, style);
}

}  // namespace tcpmon
