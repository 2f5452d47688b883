// GuiDeviceCapabilities: the Windows device-capabilities queries answered
// from the model, the installed options, the custom sizes and the built-in
// paper tables.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui16/build_hooks.h"
#include "ui16/caps.h"
#include "ui16/devmode.h"
#include "ui16/printer_data.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "ui16/user_locale.h"
#include "ui16/filewrap.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

const DWORD kBaseFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                          DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE;
const DWORD kColorFields = DM_COLOR | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE;

bool IsColorMode(SHORT mode) { return mode == COLORMODE_COLOR || mode == COLORMODE_COLOR_ALT; }

// One entry of the paper lists, in their order.
struct PaperEntry {
  enum Kind { kStandard, kModelPaper, kScaled, kCustom, kUser } kind;
  SHORT number;
  int index;  // row of its table
};

// Everything one query reads, released when it ends.
class Query {
 public:
  explicit Query(LPCSTR printer) : printer_(printer) {
    file_ = OpenXPI(printer);
    info_ = file_ != HFILE_ERROR ? GetXPIinfo(file_) : nullptr;
    device_ = GetDeviceInfo(printer, info_);
    language_ = PrimaryLanguage();
    if (info_ != nullptr && PaperBit(info_->bPaper, 0)) customCount_ = GetCustomSizes(printer, info_, &custom_);
  }
  ~Query() {
    GlobalFreePtr(custom_);
    GlobalFreePtr(device_);
    GlobalFreePtr(info_);
    if (file_ != HFILE_ERROR) ui16::CloseFile16(file_);
    if (nls_ != nullptr) FreeLibrary(nls_);
  }

  const PRNINFO* info() const { return info_; }
  DWORD options() const { return device_ != nullptr ? device_->dwOptions : 0; }
  DWORD sources() const { return device_ != nullptr ? device_->dwSources : 0; }
  bool mediaAsBins() const { return info_->nMediaType > 0 && info_->sPDL != PDL_IMAGE; }
  const SIZE_INFO& custom(int k) const { return custom_[k]; }

  std::vector<PaperEntry> Papers() const {
    std::vector<PaperEntry> list;
    for (SHORT paper : BuildStandardPapers(info_)) list.push_back({PaperEntry::kStandard, paper, 0});
    for (int i = 0; i < info_->nPaperSize; ++i)
      if (info_->lpPaperSize[i].sPrnPaper >= 0)
        list.push_back({PaperEntry::kModelPaper, info_->lpPaperSize[i].sPrnPaper, i});
    for (int i = 0; i < info_->nScaledPapers; ++i)
      list.push_back({PaperEntry::kScaled, info_->lpScaledPapers[i].dmPaperSize, i});
    if (PaperBit(info_->bPaper, 0)) {
      for (int k = 0; k < customCount_; ++k) list.push_back({PaperEntry::kCustom, SHORT(BuildCustomPaperFirst() + k), k});
      list.push_back({PaperEntry::kUser, DMPAPER_USER, 0});
    }
    return list;
  }

  // A model string into an entry of `size` bytes.
  void ModelString(int id, LPSTR out, int size) { GetXPIidString(file_, language_, id, out, size); }
  // A language-module string into an entry; false when the module or the
  // string is missing.
  bool NlsString(int id, LPSTR out, int size) {
    if (!nlsTried_) nls_ = BuildLanguageModule(printer_), nlsTried_ = true;
    out[0] = '\0';
    return nls_ != nullptr && LoadString(nls_, UINT(id), out, size) > 0;
  }

 private:
  LPCSTR printer_;
  HFILE file_ = HFILE_ERROR;
  LPPRNINFO info_ = nullptr;
  LPDEVICE_INFO device_ = nullptr;
  LPSIZE_INFO custom_ = nullptr;
  int customCount_ = 0;
  int language_ = 0;
  HINSTANCE nls_ = nullptr;
  bool nlsTried_ = false;
};

// Writes list entries when there is an output; always counts them.
template <class T>
class ListOut {
 public:
  explicit ListOut(LPVOID out) : out_(static_cast<BYTE*>(out)) {}
  void Add(T value) {
    if (out_ != nullptr) std::memcpy(out_ + n_ * sizeof(T), &value, sizeof(T));
    ++n_;
  }
  LONG count() const { return n_; }

 private:
  BYTE* out_;
  LONG n_ = 0;
};

// Zero-filled text entries of a fixed size.
class NamesOut {
 public:
  NamesOut(LPVOID out, int size) : out_(static_cast<LPSTR>(out)), size_(size) {}
  // The entry to fill (zeroed), or null when only counting.
  LPSTR Next() {
    LPSTR e = out_ != nullptr ? out_ + n_ * size_ : nullptr;
    if (e != nullptr) std::memset(e, 0, size_t(size_));
    ++n_;
    return e;
  }
  void Add(LPCSTR text) {
    if (LPSTR e = Next()) lstrcpyn(e, text, size_);
  }
  LONG count() const { return n_; }

 private:
  LPSTR out_;
  int size_;
  LONG n_ = 0;
};

struct PaperPoint {
  SHORT x, y;
};

LONG PackPoint(LONG x, LONG y) { return LONG(DWORD(WORD(x)) | DWORD(WORD(y)) << 16); }

LONG Extent(const Query& q, bool maximum) {
  const PRNINFO* info = q.info();
  LONG x, y;
  if (PaperBit(info->bPaper, 0)) {
    x = maximum ? info->sCustomMaxWidth : info->sCustomMinWidth;
    y = maximum ? info->sCustomMaxLength : info->sCustomMinLength;
  } else {
    x = y = maximum ? 0 : INT32_MAX;
  }
  auto take = [&](LONG w, LONG l) {
    x = maximum ? std::max(x, w) : std::min(x, w);
    y = maximum ? std::max(y, l) : std::min(y, l);
  };
  for (int p = 1; p < STANDARD_PAPER_COUNT; ++p)
    if (PaperBit(info->bPaper, p)) take(BuildPaperSize(p).x, BuildPaperSize(p).y);
  for (int i = 0; i < info->nPaperSize; ++i) take(info->lpPaperSize[i].sWidth, info->lpPaperSize[i].sLength);
  return PackPoint(x, y);
}

LONG PaperNames(Query& q, LPVOID output) {
  NamesOut out(output, CAPS_PAPERNAME_SIZE);
  const PRNINFO* info = q.info();
  if (info == nullptr) {
    const SHORT paper = GetDefaultPaper();
    LPSTR e = out.Next();
    if (e == nullptr) return out.count();
    const int id = BuildPaperNameId(paper);
    if (id != 0 && q.NlsString(id, e, CAPS_PAPERNAME_SIZE)) return out.count();
    lstrcpyn(e, paper == DMPAPER_LETTER ? "Letter" : paper == DMPAPER_A4 ? "A4" : "Default", CAPS_PAPERNAME_SIZE);
    return out.count();
  }
  for (const PaperEntry& p : q.Papers()) {
    LPSTR e = out.Next();
    if (e == nullptr) continue;
    switch (p.kind) {
      case PaperEntry::kStandard: q.NlsString(BuildPaperNameId(p.number), e, CAPS_PAPERNAME_SIZE); break;
      case PaperEntry::kModelPaper: q.ModelString(info->lpPaperSize[p.index].sidPaper, e, CAPS_PAPERNAME_SIZE); break;
      case PaperEntry::kScaled: q.ModelString(info->lpScaledPapers[p.index].sidPaper, e, CAPS_PAPERNAME_SIZE); break;
      case PaperEntry::kCustom: lstrcpyn(e, q.custom(p.index).tcName, CAPS_PAPERNAME_SIZE); break;
      case PaperEntry::kUser: q.NlsString(BuildUserSizeNameId(), e, CAPS_PAPERNAME_SIZE); break;
    }
  }
  return out.count();
}

LONG PaperSizes(Query& q, LPCSTR printer, LPVOID output) {
  ListOut<PaperPoint> out(output);
  const PRNINFO* info = q.info();
  if (info == nullptr) {
    const StandardSize& s = BuildPaperSize(GetDefaultPaper());
    out.Add({s.x, s.y});
    return out.count();
  }
  for (const PaperEntry& p : q.Papers()) {
    PaperPoint pt = {0, 0};
    switch (p.kind) {
      case PaperEntry::kStandard: pt = {BuildPaperSize(p.number).x, BuildPaperSize(p.number).y}; break;
      case PaperEntry::kModelPaper: pt = {info->lpPaperSize[p.index].sWidth, info->lpPaperSize[p.index].sLength}; break;
      case PaperEntry::kScaled:
        if (p.number < DMPAPER_USER) {
          pt = {BuildPaperSize(p.number).x, BuildPaperSize(p.number).y};
        } else {
          for (int i = 0; i < info->nPaperSize; ++i)
            if (std::abs(int(info->lpPaperSize[i].sPrnPaper)) == p.number) {
              pt = {info->lpPaperSize[i].sWidth, info->lpPaperSize[i].sLength};
              break;
            }
        }
        break;
      case PaperEntry::kCustom:
        pt = {SHORT(q.custom(p.index).lWidth / 10), SHORT(q.custom(p.index).lLength / 10)};
        break;
      case PaperEntry::kUser: BuildDimensions(printer, info, GetDefaultPaper(), &pt.x, &pt.y); break;
    }
    out.Add(pt);
  }
  return out.count();
}

LONG Bins(Query& q, LPVOID output) {
  ListOut<SHORT> out(output);
  const PRNINFO* info = q.info();
  if (info == nullptr) {
    out.Add(DMBIN_AUTO_SELECT);
    return out.count();
  }
  for (int i = 0; i < info->nPaperSource; ++i)
    if (info->lpPaperSource[i].dwBit & q.sources()) out.Add(info->lpPaperSource[i].sWinSource);
  if (q.mediaAsBins())
    for (int i = 0; i < info->nMediaType; ++i) out.Add(SHORT(MEDIA_BIN_BASE + i));
  return out.count();
}

LONG BinNames(Query& q, LPVOID output) {
  NamesOut out(output, CAPS_BINNAME_SIZE);
  const PRNINFO* info = q.info();
  if (info == nullptr) {
    out.Add("Autoselect");
    return out.count();
  }
  // Beside the media names the source names are set off by a blank.
  const bool media = q.mediaAsBins();
  for (int i = 0; i < info->nPaperSource; ++i) {
    if (!(info->lpPaperSource[i].dwBit & q.sources())) continue;
    LPSTR e = out.Next();
    if (e == nullptr) continue;
    if (media) e[0] = ' ';
    q.ModelString(info->lpPaperSource[i].sidSource, e + (media ? 1 : 0), CAPS_BINNAME_SIZE - (media ? 1 : 0));
  }
  if (media)
    for (int i = 0; i < info->nMediaType; ++i)
      if (LPSTR e = out.Next()) q.ModelString(info->lpMediaType[i].sidMedia, e, CAPS_BINNAME_SIZE);
  return out.count();
}

LONG Personality(const PRNINFO* info, LPVOID output) {
  const char* name = "Quillon";
  if (info != nullptr) {
    switch (info->sPDL) {
      case PDL_PCL6: name = "PCL6"; break;
      case PDL_PCL5: name = IsColorMode(info->sColorMode) ? "PCL5c" : "PCL5e"; break;
      case PDL_POSTSCRIPT: name = "PostScript"; break;
      case PDL_IMAGE: name = "Image"; break;
    }
  }
  if (output != nullptr) lstrcpyn(static_cast<LPSTR>(output), name, CAPS_PERSONALITY_SIZE);
  return 1;
}

}  // namespace

LONG GuiDeviceCapabilities(LPCSTR printer, int index, LPVOID output) {
  Tracef(1, "-> GuiDeviceCapabilities  index=%d\n", index);
  Query q(printer);
  const PRNINFO* info = q.info();
  LONG answer = 0;
  switch (index) {
    case DC_FIELDS:
      answer = LONG(kBaseFields | ((q.options() & DI_OPTION_DUPLEX) ? DM_DUPLEX : 0));
      if (info != nullptr && IsColorMode(info->sColorMode)) answer |= LONG(kColorFields);
      break;
    case DC_PAPERS: {
      ListOut<SHORT> out(output);
      if (info == nullptr)
        out.Add(GetDefaultPaper());
      else
        for (const PaperEntry& p : q.Papers()) out.Add(p.number);
      answer = out.count();
      break;
    }
    case DC_PAPERSIZE: answer = PaperSizes(q, printer, output); break;
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
      if (info == nullptr) {
        const StandardSize& s = BuildPaperSize(GetDefaultPaper());
        answer = PackPoint(s.x, s.y);
      } else {
        answer = Extent(q, index == DC_MAXEXTENT);
      }
      break;
    case DC_BINS: answer = Bins(q, output); break;
    case DC_DUPLEX: answer = (q.options() & DI_OPTION_DUPLEX) ? 1 : 0; break;
    case DC_SIZE: answer = QL_PUBLIC_SIZE; break;
    case DC_EXTRA: answer = QL_DRIVEREXTRA; break;
    case DC_VERSION: answer = DM_SPECVERSION; break;
    case DC_DRIVER: answer = QL_DRIVERVERSION; break;
    case DC_BINNAMES: answer = BinNames(q, output); break;
    case DC_ENUMRESOLUTIONS: {
      ListOut<LONG> out(output);
      if (info == nullptr) {
        out.Add(300), out.Add(300);
      } else {
        for (int i = 0; i < info->nResolutions; ++i)
          out.Add(info->lpResolutions[i].sXResolution), out.Add(info->lpResolutions[i].sYResolution);
      }
      answer = out.count() / 2;
      break;
    }
    case DC_FILEDEPENDENCIES: answer = 0; break;
    case DC_TRUETYPE: answer = info != nullptr && info->sPDL != PDL_IMAGE ? 3 : 1; break;
    case DC_PAPERNAMES: answer = PaperNames(q, output); break;
    case DC_ORIENTATION: answer = 90; break;
    case DC_COPIES: answer = 32767; break;
    case DC_COLLATE: answer = 1; break;
    case DC_PERSONALITY: answer = Personality(info, output); break;
    case DC_PRINTRATE:
    case DC_PRINTRATEPPM: answer = info != nullptr ? info->sPPM : 0; break;
    case DC_PRINTRATEUNIT: answer = 1; break;
    case DC_PRINTERMEM: answer = info != nullptr && info->nMemoryCfg > 0 ? GetMemory(printer) * 1024 : 0; break;
    case DC_MEDIAREADY: {
      NamesOut out(output, CAPS_PAPERNAME_SIZE);
      for (SHORT paper : BuildMediaReadyPapers(info))
        if (LPSTR e = out.Next()) q.NlsString(BuildPaperNameId(paper), e, CAPS_PAPERNAME_SIZE);
      answer = out.count();
      break;
    }
    case DC_STAPLE: answer = (q.options() & DI_OPTION_STAPLER) ? 1 : 0; break;
    case DC_COLORDEVICE: answer = info != nullptr && info->sColorMode == COLORMODE_COLOR ? 1 : 0; break;
    case DC_NUP: {
      ListOut<LONG> out(output);
      for (LONG n : {1, 2, 4, 6, 8, 9}) out.Add(n);
      if (info != nullptr && info->sPDL == PDL_IMAGE)
        out.Add(12), out.Add(16), out.Add(25);
      else
        out.Add(16);
      answer = out.count();
      break;
    }
    case DC_MEDIATYPENAMES: {
      NamesOut out(output, CAPS_PAPERNAME_SIZE);
      for (int i = 0; info != nullptr && i < info->nMediaType; ++i)
        if (LPSTR e = out.Next()) q.ModelString(info->lpMediaType[i].sidMedia, e, CAPS_PAPERNAME_SIZE);
      answer = out.count();
      break;
    }
    case DC_MEDIATYPES: {
      ListOut<LONG> out(output);
      for (int i = 0; info != nullptr && i < info->nMediaType; ++i) out.Add(LONG(info->lpMediaType[i].dwMediaType));
      answer = out.count();
      break;
    }
    default: Tracef(0, "   Unsupported, return 0\n"); break;
  }
  Tracef(1, "<- GuiDeviceCapabilities  rc=%ld\n", answer);
  return answer;
}
