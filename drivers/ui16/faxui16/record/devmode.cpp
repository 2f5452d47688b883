// The fax build's template settings record and the rules every record of
// the fax build obeys.
#include "ui16/devmode.h"

#include <cstring>

namespace {

QLDEVMODE MakeTemplate() {
  QLDEVMODE r;
  // Whatever is not set below stays zero, including the reserved bytes, the maker area and the
  // run-time handle slots, where 0 means none.
  std::memset(&r, 0, sizeof r);

  DEVMODE& dm = r.dm;
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmDriverVersion = QL_DRIVERVERSION;
  dm.dmSize = QL_PUBLIC_SIZE;
  dm.dmDriverExtra = QL_DRIVEREXTRA;
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_LETTER;
  dm.dmScale = 100;
  dm.dmCopies = 1;
  dm.dmDefaultSource = DMBIN_AUTO_SELECT;
  dm.dmPrintQuality = 600;
  dm.dmYResolution = 600;
  dm.dmTTOption = DMTT_SUBDEV;

  DDIGUIINFO& g = r.gui;
  g.ulVersion = QL_PRIVATE_VERSION;
  std::strcpy(g.wcDefaultFont, "Courier");
  std::strcpy(g.wcDefaultPropFont, "Arial");
  g.ulDefaultFontSize = 10;
  g.ulResolution = 600;
  g.lPagesPerSheet = 1;
  g.sFrontBin = DMBIN_AUTO_SELECT;
  // -1 means the paper of the main pages: the combination check replaces it with dmPaperSize. The
  // back cover, separator and inserted page sizes below follow the same rule.
  g.sFrontPaperSize = -1;
  g.sFrontPPS = 1;
  g.sFrontDuplex = 1;
  g.sBackBin = DMBIN_AUTO_SELECT;
  g.sBackPaperSize = -1;
  g.sSeparatorBin = DMBIN_AUTO_SELECT;
  g.sSeparatorPaper = -1;
  g.sBackDuplex = 1;
  g.sDoNotReportFonts = 1;
  g.sInsertPageBin = DMBIN_AUTO_SELECT;
  g.sInsertPaper = -1;

  GUI_INFO& gi = g.gui_info;
  gi.OEMData.ulOEMVersion = QL_OEM_VERSION;
  // Counted from the start of gui_info, not of the record: 761 + 848 = 1609 is the maker area's
  // place in the whole.
  gi.OEMData.ulOEMOffset = QL_OEM_OFFSET;
  gi.OEMData.ulOEMSize = QL_OEM_SIZE;
  return r;
}

}  // namespace

const QLDEVMODE DefaultDevMode = MakeTemplate();

// Copies the slot numbers, not the blocks behind them, so afterwards both records refer to the
// same blocks. Neither pointer may be null.
void CopyRunTimeSlots(GUI_INFO* to, const GUI_INFO* from) {
  to->State = from->State;
  to->FaxCoverPageInfo = from->FaxCoverPageInfo;
  to->SenderUserInfo = from->SenderUserInfo;
}
