// Reads the cover-page template's styles.
#include "cover_template.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "win/module.h"

namespace cover {
namespace {

constexpr int kCoordinateLimit = kTemplateLong;  // |coordinate| beyond this lies off every page

// Both signs are allowed, since a negative coordinate counts back from the far edge.
bool OnPage(int v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; }

}  // namespace

std::string InstalledTemplatePath() {
  // The environment variable wins over the installed path and is looked up on each call.
  if (const char* path = std::getenv("MFP_COVER_TEMPLATE")) return path;
  return mfp::ResourceDir() + "/fax/coverpage.INI";
}

CoverTemplate::CoverTemplate(const std::string& linuxPath) : file_(linuxPath) {}

int CoverTemplate::StyleCount() const {
  return std::clamp(file_.GetInt("DEFINE", "COUNT", 0), 0, kMaxStyles);
}

std::string CoverTemplate::FontName() const {
  char face[128] = {};
  file_.GetString("DEFINE", "FONTNAME", "Arial", face, sizeof face);
  return face;
}

int CoverTemplate::CharSet() const {
  const int set = file_.GetInt("DEFINE", "CHARSET", 0);
  // An unknown set falls back to 0 instead of the nearest value, which would be a different
  // character set.
  return set >= 0 && set <= 255 ? set : 0;
}

bool CoverTemplate::Style(int n, CoverStyle* style) const {
  // A refused number leaves *style as it was; past this point it is reset, so no rules of an
  // earlier style remain.
  if (n < 1 || n > StyleCount()) return false;
  char section[16], text[128] = {};
  std::snprintf(section, sizeof section, "STYLE%d", n);
  *style = CoverStyle{};
  file_.GetString(section, "TITLE_STRING", "FAX", text, sizeof text);
  style->title = text;
  style->titleFontSize = std::clamp(file_.GetInt(section, "TITLE_FONTSIZE", 0), 0, kTemplateLong);
  file_.GetString(section, "ALIGN", "LEFT", text, sizeof text);
  // Compared exactly: "center" in small letters is left aligned.
  style->centred = std::string(text) == "CENTER";
  style->titleX = std::clamp(file_.GetInt(section, "TITLE_X", 0), 0, kTemplateLong);
  style->titleY = std::clamp(file_.GetInt(section, "TITLE_Y", 0), 0, kTemplateLong);
  style->inverted = file_.GetInt(section, "RECTANGLE", 0) != 0;
  const int rules = std::clamp(file_.GetInt(section, "LINE_COUNT", 0), 0, kMaxRules);
  for (int i = 1; i <= rules; ++i) {
    char key[24];
    // Builds the numbered key in the shared buffer and reads it at once, before the next call
    // overwrites it.
    auto read = [&](const char* format) {
      std::snprintf(key, sizeof key, format, i);
      return file_.GetInt(section, key, 0);
    };
    CoverRule r{read("LINE%d_SX"), read("LINE%d_SY"), read("LINE%d_EX"), read("LINE%d_EY")};
    // Missing keys read as 0, so a rule that is counted but not written is kept with its ends at
    // 0, while one with an end at 5000 is dropped.
    if (OnPage(r.sx) && OnPage(r.sy) && OnPage(r.ex) && OnPage(r.ey)) style->rules.push_back(r);
  }
  return true;
}

}  // namespace cover
