// The settings record's keys of a driver INI section: the keys of the
// record's field table (ui16/record_fields.h), read when their condition
// holds, and the exception data. Each key takes the field's current value
// as its fallback, so an absent key leaves the field as the earlier layers
// made it; no key's fallback is another key's field, so the order of the
// reads does not matter.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui16/exception_data.h"
#include "ui16/ini_settings.h"
#include "ui16/record_fields.h"
#include "ui16/trace.h"
#include "win/profile.h"

namespace {

// Text keys are read through 97-byte buffers.
constexpr bool TextKeysFit() {
  for (const RecordField& f : kRecordFields)
    if (f.key == kKeyText && (f.count < 1 || f.count > 96)) return false;
  return true;
}
static_assert(TextKeysFit());

std::string Numbered(const std::string& base, int i) { return base + std::to_string(i); }
std::string Numbered(const std::string& base, int i, int j) { return Numbered(base, i) + "-" + std::to_string(j); }

// One section of one file, read into one record. Fields are reached by
// their offsets and copied with memcpy: most of them are not aligned.
class SectionReader {
 public:
  SectionReader(LPCSTR file, LPCSTR section, QLDEVMODE* record)
      : file_(file), section_(section), bytes_(reinterpret_cast<BYTE*>(record)) {}

  // The row's INI key (or numbered keys) into the row's field.
  void Read(const RecordField& f) {
    BYTE* field = bytes_ + f.offset;
    switch (f.key) {
      case kNoKey: break;
      case kKey16: Put16(field, GetPrivateProfileInt16(section_, f.keyName, Get16(field), file_)); break;
      case kKey32to16:
        Put16(field, WORD(GetPrivateProfileLong(section_, f.keyName, SHORT(Get16(field)), file_)));
        break;
      case kKey32: Put32(field, DWORD(GetPrivateProfileLong(section_, f.keyName, LONG(Get32(field)), file_))); break;
      case kKeyHex: Put32(field, GetPrivateProfileHex(section_, f.keyName, Get32(field), file_)); break;
      case kKeyText: Text(f.keyName, field, int(f.count)); break;
      case kKeyList16:
        for (int i = 0; i < f.keys; ++i) Read16(Numbered(f.keyName, i), field + 2 * i);
        break;
      case kKeyCommands:
        for (int i = 0; i < f.keys; ++i) {
          Read16(Numbered(std::string(f.keyName) + "Offset", i), field + 4 * i);
          Read16(Numbered(std::string(f.keyName) + "Length", i), field + 4 * i + 2);
        }
        break;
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
  void Read16(const std::string& key, BYTE* field) {
    Put16(field, GetPrivateProfileInt16(section_, key.c_str(), Get16(field), file_));
  }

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
  const DWORD features = g.ulLanguageFeatures;
  const DWORD wmType = g.ulWMType;
  const bool textWatermark = (wmType & QL_WMTYPE_TEXT) != 0;
  const bool valueWatermark = !textWatermark && (wmType & QL_WMTYPE_VALUE) != 0;
  const bool fileWatermark = !textWatermark && !valueWatermark && (wmType & QL_WMTYPE_FILE) != 0;
  for (const RecordField& f : kRecordFields) {
    switch (f.when) {
      case kAlways: break;
      case kTextWatermark: if (!textWatermark) continue; break;
      case kValueWatermark: if (!valueWatermark) continue; break;
      case kFileWatermark: if (!fileWatermark) continue; break;
      case kUnlessKeepMargins: if (keepMargins) continue; break;
      case kUnlessImage: if (pdl == PDL_IMAGE) continue; break;
    }
    r.Read(f);
  }
  // Kept margins keep their language feature bit 0x02 too.
  if (keepMargins) g.ulLanguageFeatures = (g.ulLanguageFeatures & ~DWORD(0x02)) | (features & 0x02);
  if (pdl != PDL_IMAGE) {
    // The key is read but does not reach the record: the offset keeps its
    // magnitude, the one the defaults made.
    (void)r.Short("InsertPageOffset", g.sInsertPageOffset);
    g.sInsertPageOffset = SHORT(std::abs(int(g.sInsertPageOffset)));
  }

  if (pdl == PDL_IMAGE) ReadExceptionData(r, gi);
  TraceLeave("ZRB_ReadDevModeFromFile");
  return 1;
}
