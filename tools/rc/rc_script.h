// The project's resource scripts and their compiled form.
//
// A script holds one statement per line (lexed as in every project script:
// words, key=value words, "quoted texts" with C escapes, '#' comments):
//
//   include "fax_strings.rcs"                    (another script's resources, found
//                                                 relative to this one; each id once)
//   string 8000 "Paper"
//   bitmap 3900 "pictures/addressbook.ppm"        (a plain netpbm picture)
//   icon 3950 "pictures/info.ppm"                 (up to 64 x 64; magenta pixels,
//                                                 255 0 255, let the screen through)
//   cursor 610 "pictures/cross.ppm" hotspot-x=7 hotspot-y=7
//                                                 (black and white, magenta through)
//   dialog 3301 x=0 y=0 width=220 height=190 caption="Add User"
//          style=WS_POPUP|WS_CAPTION|WS_SYSMENU|DS_MODALFRAME font=8 face="MS Sans Serif"
//     control static id=3303 x=8 y=10 width=60 height=8 text="Name:"
//     control edit id=3304 x=70 y=8 width=140 height=12 style=WS_TABSTOP|ES_AUTOHSCROLL
//     control SysListView32 id=3204 x=... style=WS_BORDER|0x0001
//   end
//   version
//     file-version 1.0.0.1
//     product-version 1.0.0.1
//     value "ProductName" "VERANTO 7140 fax driver"
//     translation 0x0409 0x04E4
//   end
//
// Control classes button, edit, static, listbox, scrollbar and combobox are
// the predefined ones; any other word is a window class name. Styles are
// numbers or style names joined by '|'; every control gets WS_CHILD and
// WS_VISIBLE, a dialog with a font DS_SETFONT. Texts are Windows-1252.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pnm_bitmap.h"

namespace rc {

struct Control {
  std::string className;  // predefined class word or a window class name
  int id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  uint32_t style = 0;
  std::string text;
};

struct Dialog {
  int x = 0, y = 0, width = 0, height = 0;
  uint32_t style = 0;
  std::string caption;
  int pointSize = 0;  // 0: no font
  std::string face;
  std::vector<Control> controls;
};

struct Version {
  uint16_t file[4] = {};
  uint16_t product[4] = {};
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::pair<uint16_t, uint16_t>> translations;  // language, code page
};

// An icon's or cursor's image: its information header (twice the height),
// colours, colour bits (24 bits a pixel for icons, 1 for cursors) and mask.
struct IconImage {
  int width = 0, height = 0, bitCount = 0;
  int hotX = 0, hotY = 0;  // cursors
  std::vector<uint8_t> dib;
};

struct Script {
  std::map<int, std::string> strings;
  std::map<int, std::vector<uint8_t>> bitmaps;  // packed bitmaps
  std::map<int, Dialog> dialogs;
  std::map<int, IconImage> icons;    // RT_ICON and RT_GROUP_ICON, both under the id
  std::map<int, IconImage> cursors;  // RT_CURSOR and RT_GROUP_CURSOR
  bool hasVersion = false;
  Version version;
};

// Reads a script; pictures are found relative to `baseDir`.
bool ParseScript(const std::string& text, const std::string& baseDir, Script* script,
                 std::string* error);

// The 16-bit dialog template of a dialog.
std::vector<uint8_t> DialogTemplate(const Dialog& dialog);

// An icon's or cursor's image from a picture; false with `why`.
bool MakeIconImage(const mfptool::Picture& picture, bool cursor, IconImage* out, std::string* why);
// What RT_ICON holds (the image) or RT_CURSOR (the hot spot, then the image).
std::vector<uint8_t> IconResourceData(const IconImage& image, bool cursor);
// The group directory of one image with resource id `id`.
std::vector<uint8_t> IconGroup(const IconImage& image, int id, bool cursor);

// The 16-bit version block.
std::vector<uint8_t> VersionBlock(const Version& version);

// The resource blob a module exports as `mfp_resources`.
std::vector<uint8_t> ResourceBlob(const Script& script);

// C++ source that defines the exported blob.
std::string BlobSource(const std::vector<uint8_t>& blob);

}  // namespace rc
