// The cover-page template (coverpage.INI): numbered styles, each a title
// and a set of straight rules on a page of 101 x 130 template units (130 x
// 101 in landscape). Read by the cover-page program and by the preview of
// the destinations sheet, from the installation's read-only copy.
//
// The file is installation data, so it is read defensively: a missing or
// negative count gives no styles (or no rules), counts are held to what a
// page can show, title sizes to the page's height and rule coordinates to
// the page (a rule with an end beyond it is skipped).
#pragma once

#include <string>
#include <vector>

#include "win/profile.h"

namespace cover {

constexpr int kTemplateShort = 101;   // template units across a portrait page
constexpr int kTemplateLong = 130;    // and down it
constexpr int kMaxStyles = 99;
constexpr int kMaxRules = 64;

struct CoverRule {
  int sx = 0, sy = 0, ex = 0, ey = 0;  // template units; negative: back from the right or bottom
};

struct CoverStyle {
  std::string title = "FAX";
  int titleFontSize = 0;   // template units
  bool centred = false;    // ALIGN=CENTER
  int titleX = 0, titleY = 0;
  bool inverted = false;   // RECTANGLE: white title on a black box
  std::vector<CoverRule> rules;
};

// The Linux path of the installed template.
std::string InstalledTemplatePath();

class CoverTemplate {
 public:
  explicit CoverTemplate(const std::string& linuxPath = InstalledTemplatePath());
  bool Exists() const { return file_.Exists(); }
  int StyleCount() const;              // [DEFINE] COUNT, 0 to kMaxStyles
  std::string FontName() const;        // [DEFINE] FONTNAME, "Arial"
  int CharSet() const;                 // [DEFINE] CHARSET, 0 to 255
  // Style n (1 to StyleCount()); false for any other n.
  bool Style(int n, CoverStyle* style) const;

 private:
  mfp::InstalledProfile file_;
};

}  // namespace cover
