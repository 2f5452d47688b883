// The settings record in words, field by field.
#include "record_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace mfpprinter {
namespace {

enum Kind { kS16, kU16, kHex16, kS32, kU32, kHex32, kText, kBytes, kShorts, kCommands };

struct Field {
  const char* name;
  size_t offset;
  Kind kind;
  size_t count = 0;  // bytes of a text or byte area, entries of a list
};

#define AT(field) offsetof(QLDEVMODE, field)
#define G(field) offsetof(QLDEVMODE, gui.field)
#define I(field) offsetof(QLDEVMODE, gui.gui_info.field)

// Every byte of the record, in order; of fields that share bytes the
// widest view is shown.
const Field kFields[] = {
    {"dmDeviceName", AT(dm.dmDeviceName), kText, 32},
    {"dmSpecVersion", AT(dm.dmSpecVersion), kHex16},
    {"dmDriverVersion", AT(dm.dmDriverVersion), kHex16},
    {"dmSize", AT(dm.dmSize), kU16},
    {"dmDriverExtra", AT(dm.dmDriverExtra), kU16},
    {"dmFields", AT(dm.dmFields), kHex32},
    {"dmOrientation", AT(dm.dmOrientation), kS16},
    {"dmPaperSize", AT(dm.dmPaperSize), kS16},
    {"dmPaperLength", AT(dm.dmPaperLength), kS16},
    {"dmPaperWidth", AT(dm.dmPaperWidth), kS16},
    {"dmScale", AT(dm.dmScale), kS16},
    {"dmCopies", AT(dm.dmCopies), kS16},
    {"dmDefaultSource", AT(dm.dmDefaultSource), kS16},
    {"dmPrintQuality", AT(dm.dmPrintQuality), kS16},
    {"dmColor", AT(dm.dmColor), kS16},
    {"dmDuplex", AT(dm.dmDuplex), kS16},
    {"dmYResolution", AT(dm.dmYResolution), kS16},
    {"dmTTOption", AT(dm.dmTTOption), kS16},
    {"dmCollate", AT(dm.dmCollate), kS16},
    {"dmFormName", AT(dm.dmFormName), kText, 32},
    {"dmLogPixels", AT(dm.dmLogPixels), kU16},
    {"dmBitsPerPel", AT(dm.dmBitsPerPel), kU32},
    {"dmPelsWidth", AT(dm.dmPelsWidth), kU32},
    {"dmPelsHeight", AT(dm.dmPelsHeight), kU32},
    {"dmDisplayFlags", AT(dm.dmDisplayFlags), kU32},
    {"dmDisplayFrequency", AT(dm.dmDisplayFrequency), kU32},
    {"dmICMMethod", AT(dm.dmICMMethod), kU32},
    {"dmICMIntent", AT(dm.dmICMIntent), kU32},
    {"dmMediaType", AT(dm.dmMediaType), kU32},
    {"dmDitherType", AT(dm.dmDitherType), kU32},
    {"dmReserved1", AT(dm.dmReserved1), kU32},
    {"dmReserved2", AT(dm.dmReserved2), kU32},
    {"ulVersion", G(ulVersion), kHex32},
    {"ulNumResFonts", G(ulNumResFonts), kU32},
    {"ulResFontOffset", G(ulResFontOffset), kU32},
    {"wcDefaultFont", G(wcDefaultFont), kText, 32},
    {"wcDefaultPropFont", G(wcDefaultPropFont), kText, 32},
    {"ulDefaultFontSize", G(ulDefaultFontSize), kU32},
    {"ulHalftone", G(ulHalftone), kU32},
    {"ulHalftoneOffset", G(ulHalftoneOffset), kU32},
    {"ulHalftoneDim", G(ulHalftoneDim), kU32},
    {"ulMemory", G(ulMemory), kU32},
    {"ulResolution", G(ulResolution), kU32},
    {"sRotate180", G(sRotate180), kS16},
    {"sCollate", G(sCollate), kS16},
    {"sScale", G(sScale), kS16},
    {"sScaleTarget", G(sScaleTarget), kS16},
    {"sTargetLength", G(sTargetLength), kS16},
    {"sTargetWidth", G(sTargetWidth), kS16},
    {"sBookletPrint", G(sBookletPrint), kS16},
    {"sPageBorders", G(sPageBorders), kS16},
    {"lPagesPerSheet", G(lPagesPerSheet), kS32},
    {"lBindLong", G(lBindLong), kS32},
    {"lBindShort", G(lBindShort), kS32},
    {"ulWMType", G(ulWMType), kHex32},
    {"ptlWMPosition.x", G(ptlWMPosition.x), kS32},
    {"ptlWMPosition.y", G(ptlWMPosition.y), kS32},
    {"sWMOnePage", G(sWMOnePage), kS16},
    {"sWMCharSet/sWMResolution", G(sWMResolution), kS16},
    {"wcWMFileName", G(wcWMFileName), kText, 96},
    {"ulWMPtSize", G(ulWMPtSize), kU32},
    {"ulWMAngle", G(ulWMAngle), kU32},
    {"ulWMColor", G(ulWMColor), kHex32},
    {"sWMBold", G(sWMBold), kS16},
    {"sWMItalic", G(sWMItalic), kS16},
    {"ulWMOffset", G(ulWMOffset), kU32},
    {"szlWMSize.cx", G(szlWMSize.cx), kS32},
    {"szlWMSize.cy", G(szlWMSize.cy), kS32},
    {"sFrontCover", G(sFrontCover), kS16},
    {"sFrontBin", G(sFrontBin), kS16},
    {"sFrontPaperSize", G(sFrontPaperSize), kS16},
    {"sFrontLength", G(sFrontLength), kS16},
    {"sFrontWidth", G(sFrontWidth), kS16},
    {"sFrontPPS", G(sFrontPPS), kS16},
    {"sFrontDuplex", G(sFrontDuplex), kS16},
    {"sBackCover", G(sBackCover), kS16},
    {"sBackBin", G(sBackBin), kS16},
    {"sBackPaperSize", G(sBackPaperSize), kS16},
    {"sBackLength", G(sBackLength), kS16},
    {"sBackWidth", G(sBackWidth), kS16},
    {"sSeparators", G(sSeparators), kS16},
    {"sSeparatorBin", G(sSeparatorBin), kS16},
    {"sSeparatorPaper", G(sSeparatorPaper), kS16},
    {"sSeparatorLength", G(sSeparatorLength), kS16},
    {"sSeparatorWidth", G(sSeparatorWidth), kS16},
    {"sEdgeToEdge", G(sEdgeToEdge), kS16},
    {"cCollatePJL", G(cCollatePJL), kText, 12},
    {"cJobComment", G(cJobComment), kText, 1},
    {"cStartJobPJL", G(cStartJobPJL), kText, 1},
    {"cEndJobPJL", G(cEndJobPJL), kText, 1},
    {"ulColorMode", G(ulColorMode), kU32},
    {"cMediaType", G(cMediaType), kText, 16},
    {"cFrontMedia", G(cFrontMedia), kText, 16},
    {"cBackMedia", G(cBackMedia), kText, 16},
    {"cSeparatorMedia", G(cSeparatorMedia), kText, 16},
    {"sLanguageLevel", G(sLanguageLevel), kS16},
    {"sMarginLeft", G(sMarginLeft), kS16},
    {"sMarginTop", G(sMarginTop), kS16},
    {"sMarginRight", G(sMarginRight), kS16},
    {"sMarginBottom", G(sMarginBottom), kS16},
    {"sOverlayDirOffset", G(sOverlayDirOffset), kS16},
    {"sNoPJL", G(sNoPJL), kS16},
    {"sBlackText", G(sBlackText), kS16},
    {"sNumColors", G(sNumColors), kS16},
    {"sBackDuplex", G(sBackDuplex), kS16},
    {"sPageOrder", G(sPageOrder), kS16},
    {"sReverseOrder", G(sReverseOrder), kS16},
    {"sBitmapFonts", G(sBitmapFonts), kS16},
    {"sContrast", G(sContrast), kS16},
    {"sBrightness", G(sBrightness), kS16},
    {"sHalftoneFrequency", G(sHalftoneFrequency), kS16},
    {"sHalftoneAngle", G(sHalftoneAngle), kS16},
    {"sMaxPSPageFeature", G(sMaxPSPageFeature), kS16},
    {"ulLanguageFeatures", G(ulLanguageFeatures), kHex32},
    {"sOverlay", G(sOverlay), kS16},
    {"wcOverlayFile", G(wcOverlayFile), kText, 13},
    {"sTextHdrOffset", G(sTextHdrOffset), kS16},
    {"sTextHdrLength", G(sTextHdrLength), kS16},
    {"sImageHdrOffset", G(sImageHdrOffset), kS16},
    {"sImageHdrLength", G(sImageHdrLength), kS16},
    {"sGraphicsHdrOffset", G(sGraphicsHdrOffset), kS16},
    {"sGraphicsHdrLength", G(sGraphicsHdrLength), kS16},
    {"sTextOffset", G(sTextOffset), kS16},
    {"sTextLength", G(sTextLength), kS16},
    {"sImageOffset", G(sImageOffset), kS16},
    {"sImageLength", G(sImageLength), kS16},
    {"sGraphicsOffset", G(sGraphicsOffset), kS16},
    {"sGraphicsLength", G(sGraphicsLength), kS16},
    {"sDoNotReportFonts", G(sDoNotReportFonts), kS16},
    {"sPageBorderWidth", G(sPageBorderWidth), kS16},
    {"sInsertPages", G(sInsertPages), kS16},
    {"sInsertPageOffset", G(sInsertPageOffset), kS16},
    {"sInsertPageBin", G(sInsertPageBin), kS16},
    {"cInsertPageMedia", G(cInsertPageMedia), kText, 16},
    {"usCenterMargin", G(usCenterMargin), kU16},
    {"usOuterMargin", G(usOuterMargin), kU16},
    {"sInsertPaper", G(sInsertPaper), kS16},
    {"sInsertLength", G(sInsertLength), kS16},
    {"sInsertWidth", G(sInsertWidth), kS16},
    {"wcOverlayFile2", G(wcOverlayFile2), kText, 13},
    {"sGenColorCmdOffset", G(sGenColorCmdOffset), kS16},
    {"sGenColorCmdCount", G(sGenColorCmdCount), kS16},
    {"sPosterGrowth", G(sPosterGrowth), kS16},
    {"ulReserved0", G(ulReserved0), kU32},
    {"bFuture", G(bFuture), kBytes, 72},
    {"bGUIReserved", G(bGUIReserved), kBytes, 16},
    {"gui_info.ulOEMVersion", I(OEMData.ulOEMVersion), kU32},
    {"gui_info.ulOEMOffset", I(OEMData.ulOEMOffset), kU32},
    {"gui_info.ulOEMSize", I(OEMData.ulOEMSize), kU32},
    {"gui_info.tcModelName", I(tcModelName), kText, 32},
    {"gui_info.tcXPIName", I(tcXPIName), kText, 160},
    {"gui_info.tcDir", I(tcDir), kText, 160},
    {"gui_info.dwColorFormat", I(dwColorFormat), kHex32},
    {"gui_info.sProfile", I(sProfile), kS16},
    {"gui_info.sScreen", I(sScreen), kS16},
    {"gui_info.ColorCommand", I(ColorCommand), kCommands, QL_COLORCMD_COUNT},
    {"gui_info.sPJLValueIndex", I(sPJLValueIndex), kShorts, QL_PJLVALUE_COUNT},
    {"gui_info.sOutputPJLsid", I(sOutputPJLsid), kS16},
    {"gui_info.bMetric", I(bMetric), kS16},
    {"gui_info.bHTUser", I(bHTUser), kS16},
    {"gui_info.DeviceInfo.dwSources", I(DeviceInfo.dwSources), kHex32},
    {"gui_info.DeviceInfo.dwDestinations", I(DeviceInfo.dwDestinations), kHex32},
    {"gui_info.DeviceInfo.dwOptions", I(DeviceInfo.dwOptions), kHex32},
    {"gui_info.DeviceInfo.dwTotalMemory", I(DeviceInfo.dwTotalMemory), kU32},
    {"gui_info.sColorCorrection", I(sColorCorrection), kS16},
    {"gui_info.sResolution", I(sResolution), kS16},
    {"gui_info.sScreening", I(sScreening), kS16},
    {"gui_info.dwOCMFlags", I(dwOCMFlags), kHex32},
    {"gui_info.sOCMData1", I(sOCMData1), kS16},
    {"gui_info.sOCMData2", I(sOCMData2), kS16},
    {"gui_info.sOCMData3", I(sOCMData3), kS16},
    {"gui_info.sOCMData4", I(sOCMData4), kS16},
    {"gui_info.sTextOption", I(sTextOption), kShorts, 4},
    {"gui_info.sGraphicsOption", I(sGraphicsOption), kShorts, 4},
    {"gui_info.sImageOption", I(sImageOption), kShorts, 4},
    {"gui_info.sGeneralOption", I(sGeneralOption), kShorts, 4},
    {"gui_info.ExceptionData", I(ExceptionData), kBytes, QL_EXCEPTIONDATA_SIZE},
    {"gui_info.bFuture", I(bFuture), kBytes, 156},
    {"gui_info.State.lpPrint", I(State.lpPrint), kU32},
    {"gui_info.State.lpPrompt", I(State.lpPrompt), kU32},
    {"gui_info.sCheckTemp", I(sCheckTemp), kS16},
    {"gui_info.ulSource", I(ulSource), kHex32},
    {"gui_info.FaxCoverPageInfo", I(FaxCoverPageInfo), kU32},
    {"gui_info.SenderUserInfo", I(SenderUserInfo), kU32},
    {"bOEMArea", G(bOEMArea), kBytes, QL_OEM_SIZE},
};

#undef AT
#undef G
#undef I

uint32_t Little(const BYTE* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

std::string Format(const char* format, long long v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

std::string Text(const BYTE* p, size_t size) {
  size_t n = size;
  while (n > 0 && p[n - 1] == 0) --n;
  std::string out = "\"";
  for (size_t i = 0; i < n; ++i) {
    const BYTE c = p[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == 0) {
      out += "\\0";
    } else if (c < 0x20 || c >= 0x7F) {
      out += Format("\\x%02llx", c);
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string Bytes(const BYTE* p, size_t size) {
  bool zero = true;
  for (size_t i = 0; i < size; ++i) zero = zero && p[i] == 0;
  if (zero) return "zero";
  std::string out;
  for (size_t i = 0; i < size; ++i) out += Format(i == 0 ? "%02llx" : " %02llx", p[i]);
  return out;
}

std::string Value(const BYTE* p, const Field& f) {
  switch (f.kind) {
    case kS16: return Format("%lld", int16_t(Little(p, 2)));
    case kU16: return Format("%lld", Little(p, 2));
    case kHex16: return Format("0x%04llX", Little(p, 2));
    case kS32: return Format("%lld", int32_t(Little(p, 4)));
    case kU32: return Format("%lld", Little(p, 4));
    case kHex32: return Format("0x%08llX", Little(p, 4));
    case kText: return Text(p, f.count);
    case kBytes: return Bytes(p, f.count);
    case kShorts: {
      std::string out;
      for (size_t i = 0; i < f.count; ++i) out += Format(i == 0 ? "%lld" : " %lld", int16_t(Little(p + 2 * i, 2)));
      return out;
    }
    case kCommands: {
      std::string out;
      for (size_t i = 0; i < f.count; ++i) {
        if (i > 0) out += ' ';
        out += Format("%lld", int16_t(Little(p + 4 * i, 2))) + ":" + Format("0x%04llX", Little(p + 4 * i + 2, 2));
      }
      return out;
    }
  }
  return "";
}

}  // namespace

std::string RecordText(const QLDEVMODE& record) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
  std::string out;
  for (const Field& f : kFields) out += std::string(f.name) + " = " + Value(bytes + f.offset, f) + "\n";
  return out;
}

}  // namespace mfpprinter
