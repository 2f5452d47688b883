// The printer build's template settings record and the rules every record
// of the printer build obeys.
#include "ui16/devmode.h"

#include <cstring>

namespace {

constexpr DWORD kTemplateFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                                  DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE;
static_assert(kTemplateFields == 0xE70F);

QLDEVMODE MakeTemplate() {
  QLDEVMODE r;
  std::memset(&r, 0, sizeof r);

  DEVMODE& dm = r.dm;
  std::strcpy(dm.dmDeviceName, "Velloran Imaging");
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmDriverVersion = QL_DRIVERVERSION;
  dm.dmSize = QL_PUBLIC_SIZE;
  dm.dmDriverExtra = QL_DRIVEREXTRA;
  dm.dmFields = kTemplateFields;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_A4;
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
  g.ulResolution = 1200;
  g.lPagesPerSheet = 1;
  g.sFrontBin = DMBIN_AUTO_SELECT;
  g.sFrontPaperSize = -1;
  g.sFrontPPS = 1;
  g.sFrontDuplex = 1;
  g.sBackBin = DMBIN_AUTO_SELECT;
  g.sBackPaperSize = -1;
  g.sSeparatorBin = DMBIN_AUTO_SELECT;
  g.sSeparatorPaper = -1;
  g.sOverlayDirOffset = QL_OVERLAYDIR_OFFSET;
  g.sBackDuplex = 1;
  g.ulLanguageFeatures = 0x20010;
  g.sDoNotReportFonts = 1;
  // The insert-page list (or the exception data) lies at its fixed place;
  // a positive offset is the insertion mode the job start takes.
  g.sInsertPageOffset = QL_EXCEPTIONINFO_OFFSET;
  g.sInsertPageBin = DMBIN_AUTO_SELECT;
  g.sInsertPaper = -1;
  g.sGenColorCmdOffset = QL_GENCOLORCMD_OFFSET;

  GUI_INFO& gi = g.gui_info;
  gi.OEMData.ulOEMVersion = QL_OEM_VERSION;
  gi.OEMData.ulOEMOffset = QL_OEM_OFFSET;
  gi.OEMData.ulOEMSize = QL_OEM_SIZE;
  gi.sEasySetIndex = -1;  // the factory default
  return r;
}

}  // namespace

const QLDEVMODE DefaultDevMode = MakeTemplate();

void CopyRunTimeSlots(GUI_INFO* to, const GUI_INFO* from) { to->State = from->State; }
