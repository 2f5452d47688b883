// The expert editor's field list and line texts.
//
// The 16-bit field at 400 is shown three times (as "usWMPlacement",
// "sWMBold" and once more "usWMPlacement"); the editor writes back only
// lines whose value changed, so an edit in any of them is kept.
#include "expert_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui16/record_fields.h"

namespace {

constexpr size_t kGuiBlock = offsetof(QLDEVMODE, gui.gui_info);
constexpr size_t kFutureSize = sizeof(DDIGUIINFO::bFuture);

#define G(field) offsetof(QLDEVMODE, gui.gui_info.field)

bool IsChars(const std::string& name) {
  return name == "cCollatePJL" || name == "cJobComment" || name == "cStartJobPJL" || name == "cEndJobPJL";
}

void Add(std::vector<EXPERTFIELD>& out, const std::string& name, size_t offset, ExpertKind kind, size_t size) {
  out.push_back({name, offset, kind, size});
}

// A row of the record's field table as an editor line, when it is one.
bool FromRow(const RecordField& row, EXPERTFIELD* f) {
  switch (row.view) {
    case kS16:
    case kU16:
    case kHex16: *f = {row.name, row.offset, kExpertShort, 2}; return true;
    case kS32:
    case kU32:
    case kHex32: *f = {row.name, row.offset, kExpertLong, 4}; return true;
    case kText: *f = {row.name, row.offset, IsChars(row.name) ? kExpertChars : kExpertString, row.count}; return true;
    default: return false;
  }
}

void PublicAndPrivate(std::vector<EXPERTFIELD>& out, int pdl) {
  for (const RecordField& row : kRecordFields) {
    if (row.offset >= kGuiBlock) break;
    EXPERTFIELD f;
    if (!FromRow(row, &f)) continue;
    const std::string name = row.name;
    if (name == "ulWMOffset") continue;
    if (name == "dmPaperLength" || name == "sTargetLength") continue;  // after its width
    if (name == "sWMBold/usWMPlacement") {
      Add(out, "usWMPlacement", f.offset, kExpertShort, 2);
      Add(out, "sWMBold", f.offset, kExpertShort, 2);
      continue;
    }
    if (name == "sInsertPageOffset") f.name = pdl == 3 ? "sExceptionInfoOffset" : "sInsertPageOffset";
    out.push_back(f);
    if (name == "dmPaperWidth") Add(out, "dmPaperLength", offsetof(QLDEVMODE, dm.dmPaperLength), kExpertShort, 2);
    if (name == "sTargetWidth") Add(out, "sTargetLength", offsetof(QLDEVMODE, gui.sTargetLength), kExpertShort, 2);
    if (name == "sWMItalic") Add(out, "usWMPlacement", offsetof(QLDEVMODE, gui.usWMPlacement), kExpertShort, 2);
  }
}

void Numbered(std::vector<EXPERTFIELD>& out, const char* name, size_t first, int n, ExpertKind kind, size_t size) {
  for (int i = 0; i < n; ++i) Add(out, std::string(name) + "[" + std::to_string(i) + "]", first + i * size, kind, size);
}

void GuiBlock(std::vector<EXPERTFIELD>& out, int pdl) {
  const bool ocm = pdl == 3;
  Add(out, "OEMData.ulOEMVersion", G(OEMData.ulOEMVersion), kExpertLong, 4);
  Add(out, "OEMData.ulOEMOffset", G(OEMData.ulOEMOffset), kExpertLong, 4);
  Add(out, "OEMData.ulOEMSize", G(OEMData.ulOEMSize), kExpertLong, 4);
  Add(out, "tcXPIName", G(tcXPIName), kExpertString, sizeof(GUI_INFO::tcXPIName));
  Add(out, "tcOverlayDir", G(tcOverlayDir), kExpertString, sizeof(GUI_INFO::tcOverlayDir));
  Add(out, "dwColorFormat", G(dwColorFormat), kExpertLong, 4);
  Add(out, "sProfile", G(sProfile), kExpertShort, 2);
  Add(out, "sScreen", G(sScreen), kExpertShort, 2);
  for (int i = 0; i < QL_COLORCMD_COUNT; ++i) {
    const std::string at = "ColorCommand[" + std::to_string(i) + "].";
    Add(out, at + "sColorCmdOffset", G(ColorCommand) + i * sizeof(COLORCMD), kExpertShort, 2);
    Add(out, at + "sColorCmdLength", G(ColorCommand) + i * sizeof(COLORCMD) + 2, kExpertShort, 2);
  }
  Numbered(out, ocm ? "sOCMValueIndex" : "sPJLValueIndex", G(sPJLValueIndex), QL_OPTIONVALUE_COUNT, kExpertShort, 2);
  Numbered(out, ocm ? "cOCMUserValue" : "cPJLUserValue", G(cPJLUserValue), QL_USERVALUE_COUNT, kExpertChars,
           QL_USERVALUE_SIZE);
  Add(out, ocm ? "sOutputOCMsid" : "sOutputPJLsid", G(sOutputPJLsid), kExpertShort, 2);
  for (auto [name, offset] : {std::pair{"bMetric", G(bMetric)}, std::pair{"bHTUser", G(bHTUser)},
                              std::pair{"sColorCorrection", G(sColorCorrection)},
                              std::pair{"sResolution", G(sResolution)}, std::pair{"sScreening", G(sScreening)}})
    Add(out, name, offset, kExpertShort, 2);
  Add(out, "dwOCMFlags", G(dwOCMFlags), kExpertLong, 4);
  for (auto [name, offset] : {std::pair{"sOCMData1", G(sOCMData1)}, std::pair{"sOCMData2", G(sOCMData2)},
                              std::pair{"sOCMData3", G(sOCMData3)}, std::pair{"sOCMData4", G(sOCMData4)}})
    Add(out, name, offset, kExpertShort, 2);
  Numbered(out, "sTextOption", G(sTextOption), 4, kExpertShort, 2);
  Numbered(out, "sImageOption", G(sImageOption), 4, kExpertShort, 2);
  Numbered(out, "sGraphicsOption", G(sGraphicsOption), 4, kExpertShort, 2);
  Numbered(out, "sGeneralOption", G(sGeneralOption), 4, kExpertShort, 2);
  if (pdl == 3 || pdl == 4) {
    Add(out, "bStyleCount", G(ExceptionData), kExpertByte, 1);
    Add(out, "bBlockCount", G(ExceptionData) + 1, kExpertByte, 1);
  } else {
    Numbered(out, "sInsertPages", G(sInsertPages), QL_INSERTPAGE_COUNT, kExpertShort, 2);
  }
  Add(out, "sWMTransparency", G(sWMTransparency), kExpertShort, 2);
  Add(out, "szlWMScale.cx", G(szlWMScale.cx), kExpertLong, 4);
  Add(out, "szlWMScale.cy", G(szlWMScale.cy), kExpertLong, 4);
  Add(out, "bOutputQuality", G(bOutputQuality), kExpertByte, 1);
  Add(out, "bSeparatorSheet", G(bSeparatorSheet), kExpertByte, 1);
}

unsigned long NumberAt(const QLDEVMODE& record, const EXPERTFIELD& f) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record) + f.offset;
  unsigned long v = 0;
  for (size_t i = 0; i < f.size && i < 4; ++i) v |= static_cast<unsigned long>(bytes[i]) << (8 * i);
  return v;
}

}  // namespace

std::vector<EXPERTFIELD> ExpertFields(int pdl) {
  std::vector<EXPERTFIELD> out;
  PublicAndPrivate(out, pdl);
  GuiBlock(out, pdl);
  return out;
}

std::string ExpertLine(const EXPERTFIELD& f, const QLDEVMODE& record) {
  char text[512];
  const unsigned long v = NumberAt(record, f);
  const char* field = reinterpret_cast<const char*>(&record) + f.offset;
  const int shown = int(strnlen(field, f.size));  // texts are shown only up to their field's end
  switch (f.kind) {
    case kExpertByte: std::snprintf(text, sizeof text, "%s\t0x%02lX (%d)", f.name.c_str(), v, int(BYTE(v))); break;
    case kExpertShort: std::snprintf(text, sizeof text, "%s\t0x%04lX (%d)", f.name.c_str(), v, int(SHORT(v))); break;
    case kExpertLong: std::snprintf(text, sizeof text, "%s\t0x%08lX (%ld)", f.name.c_str(), v, long(LONG(v))); break;
    case kExpertChars: std::snprintf(text, sizeof text, "%s\t'%.*s'", f.name.c_str(), shown, field); break;
    case kExpertString: std::snprintf(text, sizeof text, "%s\t\"%.*s\"", f.name.c_str(), shown, field); break;
  }
  return text;
}

std::string ExpertValue(const std::string& line) {
  const size_t tab = line.find('\t');
  if (tab == std::string::npos) return "";
  const std::string v = line.substr(tab + 1);
  if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
    const size_t end = v.find_last_of(v[0]);
    return end == 0 ? v.substr(1) : v.substr(1, end - 1);
  }
  if (v.rfind("0x", 0) != 0) return "";
  const size_t blank = v.find(' ');
  return v.substr(2, blank == std::string::npos ? std::string::npos : blank - 2);
}

bool ParseHex(const std::string& text, unsigned long* value) {
  if (text.empty() || text.size() > 8) return false;
  unsigned long v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned long>(d);
  }
  *value = v;
  return true;
}

bool WriteExpertLine(const EXPERTFIELD& f, const std::string& line, QLDEVMODE* record) {
  auto* field = reinterpret_cast<BYTE*>(record) + f.offset;
  const std::string v = ExpertValue(line);
  if (f.kind == kExpertChars || f.kind == kExpertString) {
    // A string keeps its terminator inside the field; a chars field may be
    // filled whole.
    const size_t room = f.kind == kExpertString ? f.size - 1 : f.size;
    std::memset(field, 0, f.size);
    std::memcpy(field, v.data(), std::min(v.size(), room));
    return true;
  }
  unsigned long n = 0;
  if (!ParseHex(v, &n)) return false;
  for (size_t i = 0; i < f.size; ++i) field[i] = BYTE(n >> (8 * i));
  return true;
}

std::vector<std::string> FutureLines(const QLDEVMODE& record) {
  const BYTE* b = record.gui.bFuture;
  std::vector<std::string> lines;
  for (size_t at = 0; at < kFutureSize; at += 16) {
    std::string line;
    char part[16];
    std::snprintf(part, sizeof part, "0x%02X -", unsigned(at));
    line = part;
    for (size_t i = at; i < at + 16 && i < kFutureSize; ++i) {
      if ((i - at) % 4 == 0) line += ' ';
      std::snprintf(part, sizeof part, "%02X", b[i]);
      line += part;
    }
    lines.push_back(line);
  }
  return lines;
}

void ReadFutureLines(const std::vector<std::string>& lines, QLDEVMODE* record) {
  BYTE* b = record->gui.bFuture;
  for (size_t l = 0; l < lines.size(); ++l) {
    for (size_t i = 0; i < 16 && l * 16 + i < kFutureSize; ++i) {
      const size_t at = 7 + 9 * (i / 4) + 2 * (i % 4);
      unsigned long v = 0;
      if (at + 2 <= lines[l].size() && ParseHex(lines[l].substr(at, 2), &v)) b[l * 16 + i] = BYTE(v);
    }
  }
}
