// Which installed font draws a logical font. The Windows faces map to the
// Liberation faces, whose widths equal theirs; a face that is installed
// under its own name is taken as it is; anything else falls back by pitch
// and family (modern or fixed pitch: mono, roman: serif, else sans) to
// Liberation, then DejaVu, then whatever fontconfig offers.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "font_internal.h"
#include "win/fontengine.h"

namespace mfp::gdi {
namespace {

struct Alias {
  const char* windows;
  const char* family;
};

// Windows face names and the family that stands in for each.
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Helv", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"MS UI Gothic", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Tms Rmn", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Symbol", "Standard Symbols PS"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
};

// The name the system knows a stand-in family by.
constexpr Alias kWindowsNames[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Symbol", "Standard Symbols PS"},
};

// Allocated once and not destroyed, so a call made while statics are being torn down still finds a
// valid mutex. It is not recursive: MatchFamily and InstalledFaces must not be entered with it
// held.
std::mutex& FcMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// fontconfig's configuration for the process, released when it exits.
FcConfig* Config() {
  // The pointer is fetched once and kept, so a configuration made current later is not picked up
  // here.
  static FcConfig* config = [] {
    FcInit();
    std::atexit(FcFini);
    return FcConfigGetCurrent();
  }();
  return config;
}

// A font can carry several family names, so the index runs on until fontconfig has no further
// value. The strings belong to the pattern and are not freed here.
bool HasFamily(FcPattern* font, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
  return false;
}

// The best file of a family for a weight and slant; with `exact` only a
// font of that family counts.
bool MatchFamily(const char* family, int weight, bool italic, bool exact, FaceChoice* out) {
  std::lock_guard<std::mutex> lock(FcMutex());
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  // fontconfig has a weight scale of its own: 400 becomes 80 and 700 becomes 200.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
  // rules first, then defaults for what is still unset.
  FcConfigSubstitute(Config(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // The answer is the nearest font, which may belong to quite another family; that is why the
  // `exact` test follows. The returned pattern is owned here and destroyed below, after file and
  // name have been read from it.
  FcPattern* font = FcFontMatch(Config(), pattern, &result);
  FcPatternDestroy(pattern);
  if (!font) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  FcChar8* name = nullptr;
  FcBool scalable = FcFalse;
  if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch &&
      (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable) &&
      (!exact || HasFamily(font, family))) {
    out->file = reinterpret_cast<const char*>(file);
    // An exact match keeps the spelling asked for, even if the font lists that family second. A
    // generic request such as "serif" takes the font's own first name instead.
    out->family = exact ? family : reinterpret_cast<const char*>(name);
    // These values stand when the font lacks a property, since a failed get leaves its variable
    // alone.
    int index = 0, fcWeight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &fcWeight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    out->index = index;
    out->weight = FcWeightToOpenType(fcWeight);
    // Oblique fonts count as italic too.
    out->italic = slant != FC_SLANT_ROMAN;
    out->fixedPitch = spacing == FC_MONO || spacing == FC_CHARCELL;
    ok = true;
  }
  FcPatternDestroy(font);
  return ok;
}

// The order of the tests matters. A fixed pitch font is modern even when its name contains "sans",
// and "sans" is looked for before "serif" so that a name holding both is not taken for roman.
BYTE ClassOf(const FaceChoice& c) {
  if (c.fixedPitch) return FF_MODERN;
  if (strcasestr(c.family.c_str(), "sans")) return FF_SWISS;
  if (strcasestr(c.family.c_str(), "serif") || strcasestr(c.family.c_str(), "roman")) return FF_ROMAN;
  return FF_SWISS;
}

}  // namespace

std::string WindowsNameOf(const std::string& family) {
  for (const Alias& a : kWindowsNames)
    if (strcasecmp(a.family, family.c_str()) == 0) return a.windows;
  return family;
}

// The result points into the constant table, so it stays valid and is not the caller's to free.
// `face` must not be null.
const char* StandInFor(const char* face) {
  for (const Alias& a : kAliases)
    if (strcasecmp(a.windows, face) == 0) return a.family;
  return nullptr;
}

bool ChooseFace(const LOGFONT& lf, FaceChoice* out) {
  char face[LF_FACESIZE + 1] = {};
  // A face name may fill the whole array without a terminator; the extra zeroed byte ends it.
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  int weight = lf.lfWeight > 0 ? int(lf.lfWeight) : FW_NORMAL;
  bool italic = lf.lfItalic != 0;
  FaceChoice c;
  bool found = false;
  if (face[0]) {
    if (const char* standIn = StandInFor(face)) found = MatchFamily(standIn, weight, italic, true, &c);
    if (!found) found = MatchFamily(face, weight, italic, true, &c);
  }
  if (!found) {
    int pitch = lf.lfPitchAndFamily & 0x03, family = lf.lfPitchAndFamily & 0xF0;
    const char* const* order;
    static const char* const kMono[] = {"Liberation Mono", "DejaVu Sans Mono", "monospace", nullptr};
    static const char* const kSerif[] = {"Liberation Serif", "DejaVu Serif", "serif", nullptr};
    static const char* const kSans[] = {"Liberation Sans", "DejaVu Sans", "sans-serif", nullptr};
    // Fixed pitch wins over the family: FIXED_PITCH | FF_ROMAN picks the mono list.
    order = (pitch == FIXED_PITCH || family == FF_MODERN) ? kMono : family == FF_ROMAN ? kSerif : kSans;
    // The last name before the null is generic and is matched without `exact`, so whatever
    // scalable font fontconfig offers for it will do.
    for (int i = 0; order[i] && !found; ++i) found = MatchFamily(order[i], weight, italic, order[i + 1] != nullptr, &c);
  }
  if (!found) return false;
  c.face = WindowsNameOf(c.family);
  c.familyClass = ClassOf(c);
  *out = c;
  return true;
}

std::vector<InstalledFace> InstalledFaces() {
  std::vector<InstalledFace> faces;
  std::lock_guard<std::mutex> lock(FcMutex());
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // The listed fonts carry only these properties, so one that is read below has to be named here.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(Config(), pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return faces;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
      continue;
    InstalledFace f;
    f.family = reinterpret_cast<const char*>(family);
    f.file = reinterpret_cast<const char*>(file);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_INDEX, 0, &f.index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    f.weight = FcWeightToOpenType(weight);
    f.italic = slant != FC_SLANT_ROMAN;
    faces.push_back(f);
  }
  // Frees the patterns with their strings; the faces hold copies in std::string.
  FcFontSetDestroy(set);
  return faces;
}

}  // namespace mfp::gdi
