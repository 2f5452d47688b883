// Page geometry from the user-interface module.
#include <cstdlib>

#include "device.h"
#include "gui_link.h"

namespace imgdrv {

BOOL GetPhysPageSize(LPDDIGUIINFO priv, SHORT orientation, SHORT paper, POINT* size) {
  *size = POINT{0, 0};
  return GuiGetPhysPageSize(priv, paper, orientation, size) != 0;
}

void GetPrintingOffset(LPDDIGUIINFO priv, SHORT orientation, SHORT paper, RECT* offsets) {
  *offsets = RECT{0, 0, 0, 0};
  if (GuiGetValue(kValEdgeToEdge, priv)) {
    offsets->left = LONG(GuiGetValue(kValMarginLeft, priv));
    offsets->top = LONG(GuiGetValue(kValMarginTop, priv));
    offsets->right = LONG(GuiGetValue(kValMarginRight, priv));
    offsets->bottom = LONG(GuiGetValue(kValMarginBottom, priv));
    return;
  }
  POINT leftTop{0, 0};
  GuiGetPrintingOffset(priv, paper, orientation, &leftTop);
  offsets->left = offsets->right = leftTop.x;
  offsets->top = offsets->bottom = leftTop.y;
  if (GuiGetValue(kValArbitraryMargins, priv)) {
    // The right and bottom offsets are asked with the paper negated.
    POINT rightBottom{0, 0};
    GuiGetPrintingOffset(priv, SHORT(-paper), orientation, &rightBottom);
    offsets->right = rightBottom.x;
    offsets->bottom = rightBottom.y;
  }
}

PageGeometry GetPageGeometry(LPDDIGUIINFO priv, SHORT orientation, SHORT paper) {
  PageGeometry g;
  GetPhysPageSize(priv, orientation, paper, &g.phys);
  GetPrintingOffset(priv, orientation, paper, &g.offsets);
  return g;
}

void AddBindingMargins(LPDDIGUIINFO priv, SHORT orientation, RECT* offsets) {
  const LONG bindLong = std::labs(LONG(GuiGetValue(kValBindLong, priv)));
  const LONG bindShort = std::labs(LONG(GuiGetValue(kValBindShort, priv)));
  if (orientation == DMORIENT_PORTRAIT) {
    offsets->right += bindLong;
    offsets->bottom += bindShort;
  } else {
    offsets->right += bindShort;
    offsets->bottom += bindLong;
  }
}

}  // namespace imgdrv
