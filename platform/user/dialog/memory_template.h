// Dialog templates written in memory for the platform's own dialogs (the
// message box, the edit's context menu): the classic layout of a template
// with its font, each item's class given by its atom. Internal to the
// platform.
#pragma once

#include <string>
#include <vector>

#include "win/dialog.h"
#include "win/user.h"

namespace mfp::user {

// Dialog units of the 8-point dialog font: 6 x 13 pixels per 4 x 8 units.
inline int UnitsX(int px) { return (px * 4 + 5) / 6; }
inline int UnitsY(int px) { return (px * 8 + 12) / 13; }

struct TemplateItem {
  int x, y, cx, cy, id;  // dialog units
  DWORD style;           // WS_CHILD and WS_VISIBLE are added
  BYTE cls;              // 0x80 button, 0x82 static
  std::string text;
};

// The template of a dialog with `style`, `caption`, a size in dialog units
// and its items, in "MS Sans Serif" 8.
std::vector<BYTE> MemoryTemplate(DWORD style, const std::string& caption, int width, int height,
                                 const std::vector<TemplateItem>& items);

}  // namespace mfp::user
