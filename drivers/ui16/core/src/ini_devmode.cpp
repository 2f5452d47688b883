// The settings record's keys of a driver INI section, in the order they
// are read. Each key takes the field's current value as its fallback, so
// an absent key leaves the field as the earlier layers made it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui16/exception_data.h"
#include "ui16/ini_settings.h"
#include "ui16/trace.h"
#include "win/profile.h"

namespace {

// How a key is read and how wide its field is.
enum Kind {
  k16,        // GetPrivateProfileInt (16 bits) into a 16-bit field
  k32to16,    // 32-bit decimal into a 16-bit field (fields that may be negative)
  k32,        // 32-bit decimal into a 32-bit field
  kHex,       // hexadecimal into a 32-bit field
  kText13,    // strings, with their field sizes
  kText32,
  kText64,
  kText96,
};

struct Key {
  const char* name;
  size_t offset;  // in the whole record
  Kind kind;
};

#define F(field) offsetof(QLDEVMODE, field)

const Key kHead[] = {
    {"Orientation", F(dm.dmOrientation), k16},   {"PaperSize", F(dm.dmPaperSize), k16},
    {"Copies", F(dm.dmCopies), k16},             {"DefaultSource", F(dm.dmDefaultSource), k16},
    {"PrintQuality", F(dm.dmPrintQuality), k16}, {"Color", F(dm.dmColor), k16},
    {"Duplex", F(dm.dmDuplex), k16},             {"YResolution", F(dm.dmYResolution), k16},
    {"Collate", F(dm.dmCollate), k16},           {"ICMMethod", F(dm.dmICMMethod), k32},
    {"ICMIntent", F(dm.dmICMIntent), k32},       {"MediaType", F(dm.dmMediaType), k32},
    {"NumResFonts", F(gui.ulNumResFonts), k32},  {"DefaultFont", F(gui.wcDefaultFont), kText32},
    {"DefaultPropFont", F(gui.wcDefaultPropFont), kText32},
    {"DefaultFontSize", F(gui.ulDefaultFontSize), k32},
    {"Halftone", F(gui.ulHalftone), k32},        {"HalftoneDim", F(gui.ulHalftoneDim), k32},
    {"Resolution", F(gui.ulResolution), k32},    {"Rotate180", F(gui.sRotate180), k16},
    {"Collate", F(gui.sCollate), k16},           {"Scale", F(gui.sScale), k16},
    {"BookletPrint", F(gui.sBookletPrint), k16}, {"PageBorders", F(gui.sPageBorders), k16},
    {"PagesPerSheet", F(gui.lPagesPerSheet), k32},
    {"BindLong", F(gui.lBindLong), k32},         {"BindShort", F(gui.lBindShort), k32},
};

const Key kTextWatermark[] = {
    {"WMString", F(gui.wcWMString), kText64}, {"WMFace", F(gui.wcWMFace), kText32},
    {"WMCharSet", F(gui.sWMCharSet), k16},    {"WMPtSize", F(gui.ulWMPtSize), k32},
    {"WMBold", F(gui.sWMBold), k16},          {"WMItalic", F(gui.sWMItalic), k16},
    {"WMAngle", F(gui.ulWMAngle), k32},       {"WMColor", F(gui.ulWMColor), kHex},
};
const Key kValueWatermark[] = {{"WMValueName", F(gui.wcWMValueName), kText96}};
const Key kFileWatermark[] = {{"WMFileName", F(gui.wcWMFileName), kText96}};

const Key kCovers[] = {
    {"FrontBin", F(gui.sFrontBin), k16},          {"FrontLength", F(gui.sFrontLength), k16},
    {"FrontWidth", F(gui.sFrontWidth), k16},      {"FrontPPS", F(gui.sFrontPPS), k16},
    {"FrontDuplex", F(gui.sFrontDuplex), k16},    {"BackCover", F(gui.sBackCover), k16},
    {"BackBin", F(gui.sBackBin), k16},            {"BackPaperSize", F(gui.sBackPaperSize), k32to16},
    {"BackLength", F(gui.sBackLength), k16},      {"BackWidth", F(gui.sBackWidth), k16},
    {"Separators", F(gui.sSeparators), k16},      {"SeparatorBin", F(gui.sSeparatorBin), k16},
    {"SeparatorPaper", F(gui.sSeparatorPaper), k32to16},
    {"SeparatorLength", F(gui.sSeparatorLength), k16},
    {"SeparatorWidth", F(gui.sSeparatorWidth), k16},
};
const Key kMarginSwitch[] = {{"Margins", F(gui.sMargins), k16}};
const Key kMedia[] = {
    {"ColorMode", F(gui.ulColorMode), k32},
    {"MediaTypeIndex", F(gui.sMediaTypeIndex), k16},
    {"FrontMediaIndex", F(gui.sFrontMediaIndex), k16},
    {"BackMediaIndex", F(gui.sBackMediaIndex), k16},
    {"SeparatorMediaIndex", F(gui.sSeparatorMediaIndex), k16},
    {"LanguageLevel", F(gui.sLanguageLevel), k16},
};
const Key kMargins[] = {
    {"MarginLeft", F(gui.sMarginLeft), k16},   {"MarginTop", F(gui.sMarginTop), k16},
    {"MarginRight", F(gui.sMarginRight), k16}, {"MarginBottom", F(gui.sMarginBottom), k16},
};
const Key kOutput[] = {
    {"BlackText", F(gui.sBlackText), k16},       {"BackDuplex", F(gui.sBackDuplex), k16},
    {"PageOrder", F(gui.sPageOrder), k16},       {"ReverseOrder", F(gui.sReverseOrder), k16},
    {"BitmapFonts", F(gui.sBitmapFonts), k16},   {"Contrast", F(gui.sContrast), k32to16},
    {"Brightness", F(gui.sBrightness), k32to16}, {"HalftoneFrequency", F(gui.sHalftoneFrequency), k16},
    {"HalftoneAngle", F(gui.sHalftoneAngle), k16},
    {"MaxPSPageFeature", F(gui.sMaxPSPageFeature), k16},
};
const Key kOverlays[] = {
    {"Overlay", F(gui.sOverlay), k16},
    {"OverlayFile", F(gui.wcOverlayFile), kText13},
    {"TextHdrOffset", F(gui.sTextHdrOffset), k16},
    {"TextHdrLength", F(gui.sTextHdrLength), k16},
    {"ImageHdrOffset", F(gui.sImageHdrOffset), k16},
    {"ImageHdrLength", F(gui.sImageHdrLength), k16},
    {"GraphicsHdrOffset", F(gui.sGraphicsHdrOffset), k16},
    {"GraphicsHdrLength", F(gui.sGraphicsHdrLength), k16},
    {"TextOffset", F(gui.sTextOffset), k16},
    {"TextLength", F(gui.sTextLength), k16},
    {"ImageOffset", F(gui.sImageOffset), k16},
    {"ImageLength", F(gui.sImageLength), k16},
    {"GraphicsOffset", F(gui.sGraphicsOffset), k16},
    {"GraphicsLength", F(gui.sGraphicsLength), k16},
    {"PageBorderWidth", F(gui.sPageBorderWidth), k16},
};
// "InsertPageOffset" sits between these two groups (see below).
const Key kInsertHead[] = {{"InsertPages", F(gui.sInsertPages), k16}};
const Key kInsertTail[] = {
    {"InsertPageBin", F(gui.sInsertPageBin), k16},
    {"InsertPageMediaIndex", F(gui.sInsertPageMediaIndex), k16},
    {"InsertPaper", F(gui.sInsertPaper), k32to16},
    {"InsertLength", F(gui.sInsertLength), k16},
    {"InsertWidth", F(gui.sInsertWidth), k16},
};
const Key kBinding[] = {
    {"CenterMargin", F(gui.usCenterMargin), k16},
    {"OuterMargin", F(gui.usOuterMargin), k16},
    {"OverlayFile2", F(gui.wcOverlayFile2), kText13},
    {"GenColorCmdCount", F(gui.sGenColorCmdCount), k16},
    {"Poster", F(gui.sPosterGrowth), k16},
};
const Key kGuiHead[] = {
    {"ColorFormat", F(gui.gui_info.dwColorFormat), kHex},
    {"Profile", F(gui.gui_info.sProfile), k16},
    {"Screen", F(gui.gui_info.sScreen), k16},
};
const Key kGuiTail[] = {
    {"OutputPJLsid", F(gui.gui_info.sOutputPJLsid), k16},
    {"Metric", F(gui.gui_info.bMetric), k16},
    {"HTUser", F(gui.gui_info.bHTUser), k16},
    {"ResolutionIndex", F(gui.gui_info.sResolution), k16},
};

#undef F

// One section of one file, read into one record. Fields are reached by
// their offsets and copied with memcpy: most of them are not aligned.
class SectionReader {
 public:
  SectionReader(LPCSTR file, LPCSTR section, QLDEVMODE* record)
      : file_(file), section_(section), bytes_(reinterpret_cast<BYTE*>(record)) {}

  template <size_t N>
  void Read(const Key (&keys)[N]) {
    for (const Key& k : keys) Read(k.name, k.offset, k.kind);
  }

  void Read(const std::string& key, size_t offset, Kind kind) {
    BYTE* field = bytes_ + offset;
    switch (kind) {
      case k16: Put16(field, GetPrivateProfileInt16(section_, key.c_str(), Get16(field), file_)); break;
      case k32to16:
        Put16(field, WORD(GetPrivateProfileLong(section_, key.c_str(), SHORT(Get16(field)), file_)));
        break;
      case k32: Put32(field, DWORD(GetPrivateProfileLong(section_, key.c_str(), LONG(Get32(field)), file_))); break;
      case kHex: Put32(field, GetPrivateProfileHex(section_, key.c_str(), Get32(field), file_)); break;
      case kText13: Text(key, field, 13); break;
      case kText32: Text(key, field, 32); break;
      case kText64: Text(key, field, 64); break;
      case kText96: Text(key, field, 96); break;
    }
  }

  SHORT Short(const std::string& key, SHORT current) {
    return SHORT(GetPrivateProfileInt16(section_, key.c_str(), current, file_));
  }
  LONG Long(const std::string& key, LONG current) { return GetPrivateProfileLong(section_, key.c_str(), current, file_); }

  static WORD Get16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
  static DWORD Get32(const BYTE* p) { return DWORD(p[0] | p[1] << 8 | p[2] << 16 | DWORD(p[3]) << 24); }
  static void Put16(BYTE* p, WORD v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8); }
  static void Put32(BYTE* p, DWORD v) { Put16(p, WORD(v)), Put16(p + 2, WORD(v >> 16)); }

 private:
  // A string field of `size` bytes: the current text (cut to size - 1) is
  // the fallback; the result is terminated inside the field.
  void Text(const std::string& key, BYTE* field, int size) {
    char current[97] = {}, value[97] = {};
    std::memcpy(current, field, size_t(size - 1));
    GetPrivateProfileString(section_, key.c_str(), current, value, DWORD(size), file_);
    std::memset(field, 0, size_t(size));
    std::memcpy(field, value, std::strlen(value));
  }

  LPCSTR file_;
  LPCSTR section_;
  BYTE* bytes_;
};

std::string Numbered(const char* base, int i) { return base + std::to_string(i); }
std::string Numbered(const char* base, int i, int j) { return Numbered(base, i) + "-" + std::to_string(j); }

// The exception styles and blocks of image-language records. The counts and
// entries come from the file; they are written through the bounded writer,
// which never passes the 98 bytes, and what did not fit is traced.
void ReadExceptionData(SectionReader& r, GUI_INFO* gi) {
  ExceptionSet current;
  DecodeExceptionData(gi->ExceptionData, &current);
  BYTE data[QL_EXCEPTIONDATA_SIZE];
  ExceptionDataWriter writer(data);

  LONG styles = r.Long("StyleCount", current.nStyles);
  LONG blocks = r.Long("BlockCount", current.nBlocks);
  if (styles < 0 || blocks < 0) {
    Tracef(2, "ERROR: negative exception counts refused.  styles=%ld  blocks=%ld\n", styles, blocks);
    if (styles < 0) styles = current.nStyles;
    if (blocks < 0) blocks = current.nBlocks;
  }

  for (int i = 0; i < styles; ++i) {
    const ExceptionStyle old = i < current.nStyles ? current.styles[i] : ExceptionStyle();
    ExceptionStyle st;
    st.bType = BYTE(r.Short(Numbered("StyleType", i), old.bType));
    st.bUsage = BYTE(r.Short(Numbered("StyleUsage", i), old.bUsage));
    const bool media = st.bType == EXCEPTION_TYPE_MEDIA;
    const bool blank = st.bType == EXCEPTION_TYPE_BLANK || st.bType == EXCEPTION_TYPE_BLANK2;
    if (media || blank) {
      st.sBin = r.Short(Numbered("StyleBin", i), old.sBin);
      st.sMediaTypeIndex = r.Short(Numbered("StyleMediaIndex", i), old.sMediaTypeIndex);
    }
    if (blank) {
      st.sPaperSize = r.Short(Numbered("StylePaperSize", i), old.sPaperSize);
      st.sPaperLength = r.Short(Numbered("StylePaperLength", i), old.sPaperLength);
      st.sPaperWidth = r.Short(Numbered("StylePaperWidth", i), old.sPaperWidth);
    }
    if (!writer.AddStyle(st)) {
      Tracef(2, "ERROR: exception styles %d to %ld do not fit, dropped.\n", i, styles - 1);
      break;
    }
  }

  for (int i = 0; i < blocks; ++i) {
    const ExceptionBlock old = i < current.nBlocks ? current.blocks[i] : ExceptionBlock();
    const BYTE styleIndex = BYTE(r.Short(Numbered("BlockStyleIndex", i), old.bStyleIndex));
    int pages = r.Short(Numbered("BlockPageCount", i), old.bPageCount);
    if (pages < 0) {
      Tracef(2, "ERROR: exception block %d page count %d refused.\n", i, pages);
      pages = old.bPageCount;
    }
    if (pages > EXCEPTION_MAX_PAGES) {
      Tracef(3, "ERROR: exception block %d lists %d pages, only %d are kept.\n", i, pages, EXCEPTION_MAX_PAGES);
      pages = EXCEPTION_MAX_PAGES;
    }
    WORD list[EXCEPTION_MAX_PAGES] = {};
    for (int j = 0; j < pages; ++j) list[j] = WORD(r.Short(Numbered("BlockPage", i, j), SHORT(old.wPages[j])));
    if (!writer.AddBlock(styleIndex, list, pages)) {
      Tracef(2, "ERROR: exception blocks %d to %ld do not fit, dropped.\n", i, blocks - 1);
      break;
    }
  }
  std::memcpy(gi->ExceptionData, data, sizeof data);
}

}  // namespace

int ZRB_ReadDevModeFromFile(LPCSTR iniPath, LPCSTR section, QLDEVMODE* record, BOOL keepMargins, int pdl) {
  TraceEnter("ZRB_ReadDevModeFromFile");
  GUI_INFO* gi = GuiInfo(record);
  char current[33] = {}, model[33] = {};
  std::memcpy(current, gi->tcModelName, sizeof gi->tcModelName);
  GetPrivateProfileString(section, "ModelName", current, model, sizeof model, iniPath);
  if (std::strcmp(model, current) != 0) {
    Tracef(2, "ERROR: model name mismatch. tcModelName='%s'  model_name='%s'\n", current, model);
    TraceLeave("ZRB_ReadDevModeFromFile");
    return 0;
  }

  SectionReader r(iniPath, section, record);
  DDIGUIINFO& g = record->gui;
  r.Read(kHead);
  if (g.ulWMType & QL_WMTYPE_TEXT)
    r.Read(kTextWatermark);
  else if (g.ulWMType & QL_WMTYPE_VALUE)
    r.Read(kValueWatermark);
  else if (g.ulWMType & QL_WMTYPE_FILE)
    r.Read(kFileWatermark);
  r.Read(kCovers);
  if (!keepMargins) r.Read(kMarginSwitch);
  r.Read(kMedia);
  if (!keepMargins) r.Read(kMargins);
  r.Read(kOutput);

  const DWORD features = g.ulLanguageFeatures;
  g.ulLanguageFeatures = GetPrivateProfileHex(section, "LanguageFeatures", features, iniPath);
  if (keepMargins) g.ulLanguageFeatures = (g.ulLanguageFeatures & ~DWORD(0x02)) | (features & 0x02);

  r.Read(kOverlays);
  if (pdl != PDL_IMAGE) {
    r.Read(kInsertHead);
    // The key is read but does not reach the record: the offset keeps its
    // magnitude, the one the defaults made.
    (void)r.Short("InsertPageOffset", g.sInsertPageOffset);
    g.sInsertPageOffset = SHORT(std::abs(int(g.sInsertPageOffset)));
    r.Read(kInsertTail);
  }
  r.Read(kBinding);

  r.Read(kGuiHead);
  const size_t colorCommands = offsetof(QLDEVMODE, gui.gui_info.ColorCommand);
  for (int i = 0; i < QL_COLORCMD_COUNT; ++i) {
    r.Read(Numbered("ColorCommandOffset", i), colorCommands + 4 * i, k16);
    r.Read(Numbered("ColorCommandLength", i), colorCommands + 4 * i + 2, k16);
  }
  const size_t pjlValues = offsetof(QLDEVMODE, gui.gui_info.sPJLValueIndex);
  for (int i = 0; i < QL_PJLVALUE_COUNT; ++i) r.Read(Numbered("PJLValueIndex", i), pjlValues + 2 * i, k16);
  r.Read(kGuiTail);
  const struct {
    const char* name;
    size_t offset;
  } options[] = {
      {"TextOption", offsetof(QLDEVMODE, gui.gui_info.sTextOption)},
      {"ImageOption", offsetof(QLDEVMODE, gui.gui_info.sImageOption)},
      {"GraphicsOption", offsetof(QLDEVMODE, gui.gui_info.sGraphicsOption)},
      {"GeneralOption", offsetof(QLDEVMODE, gui.gui_info.sGeneralOption)},
  };
  for (const auto& o : options)
    for (int i = 0; i < 4; ++i) r.Read(Numbered(o.name, i), o.offset + 2 * i, k16);
  r.Read("Screening", offsetof(QLDEVMODE, gui.gui_info.sScreening), k16);

  if (pdl == PDL_IMAGE) {
    ReadExceptionData(r, gi);
  } else {
    const size_t inserts = offsetof(QLDEVMODE, gui.gui_info.sInsertPages);
    for (int i = 0; i < QL_INSERTPAGE_COUNT - 1; ++i) r.Read(Numbered("InsertPages", i), inserts + 2 * i, k16);
  }
  TraceLeave("ZRB_ReadDevModeFromFile");
  return 1;
}
