// Font enumeration as the system sees the installed faces: the Windows
// faces whose stand-ins are installed first, then every scalable family
// under its own name, each family once.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "font_internal.h"
#include "win/fontengine.h"

namespace mfp::gdi {
namespace {

// The size at which enumerated fonts are described (character height).
constexpr LONG kEnumHeight = -16;

struct Family {
  std::string name;        // as listed
  std::string realFamily;  // the installed family
  std::vector<InstalledFace> styles;
};

std::vector<Family> Families() {
  std::map<std::string, Family> byName;
  std::vector<std::string> order;
  for (const InstalledFace& f : InstalledFaces()) {
    auto it = byName.find(f.family);
    if (it == byName.end()) {
      it = byName.emplace(f.family, Family{f.family, f.family, {}}).first;
      order.push_back(f.family);
    }
    it->second.styles.push_back(f);
  }
  std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });
  std::vector<Family> out;
  for (const char* windows : {"Arial", "Arial Narrow", "Times New Roman", "Courier New", "Symbol"}) {
    auto it = byName.find(StandInFor(windows));
    if (it != byName.end()) out.push_back(Family{windows, it->first, it->second.styles});
  }
  for (const std::string& name : order) out.push_back(byName[name]);
  // Regular first; a style installed twice (two versions of a package) once.
  for (Family& f : out) {
    auto rank = [](const InstalledFace& a) { return std::abs(a.weight - FW_NORMAL) + (a.italic ? 1000 : 0); };
    std::stable_sort(f.styles.begin(), f.styles.end(),
                     [&](const InstalledFace& a, const InstalledFace& b) { return rank(a) < rank(b); });
    auto same = [](const InstalledFace& a, const InstalledFace& b) { return a.weight == b.weight && a.italic == b.italic; };
    f.styles.erase(std::unique(f.styles.begin(), f.styles.end(), same), f.styles.end());
  }
  return out;
}

// Calls the callback for one style; answers its answer, or -1 when the
// style cannot be opened (it is then skipped).
int Report(const Family& family, const InstalledFace& style, FONTENUMPROC proc, LPARAM data) {
  LOGFONT lf{};
  lf.lfHeight = kEnumHeight;
  lf.lfWeight = style.weight;
  lf.lfItalic = style.italic ? 1 : 0;
  std::strncpy(lf.lfFaceName, family.name.c_str(), LF_FACESIZE - 1);
  auto font = RealizeFont(lf);
  if (!font) return -1;
  TEXTMETRIC tm;
  FillTextMetric(*font, &tm);
  lf.lfHeight = tm.tmHeight;
  lf.lfWidth = tm.tmAveCharWidth;
  lf.lfWeight = tm.tmWeight;
  lf.lfCharSet = tm.tmCharSet;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = BYTE(((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH) |
                             (tm.tmPitchAndFamily & 0xF0));
  return proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
}

}  // namespace

int EnumerateFonts(LPCSTR name, FONTENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  int answer = 1;
  for (const Family& family : Families()) {
    if (name && *name && strcasecmp(name, family.name.c_str()) != 0) continue;
    bool wantStyles = name && *name;
    for (const InstalledFace& style : family.styles) {
      int r = Report(family, style, proc, data);
      if (r < 0) continue;
      answer = r;
      if (r == 0) return 0;
      if (!wantStyles) break;
    }
    if (wantStyles) break;
  }
  return answer;
}

}  // namespace mfp::gdi
