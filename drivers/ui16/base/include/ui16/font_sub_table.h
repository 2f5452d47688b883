// The font substitution table of the fonts page, as list lines and back.
//
// The table: pairs of zero-terminated strings (display face, printer face)
// ended by an empty string; an empty printer face is a delete entry. A
// display face with a script suffix after " (" is stored twice: with the
// suffix and, as its twin, without it. A list line is the display face,
// " => " and the printer face, at most FONTSUB_LINE - 1 bytes.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

#define FONTSUB_LINE 128
#define FONTSUB_SEPARATOR " => "

// A face with its character set (a resident font of the model, or a display
// font).
struct FaceCharSet {
  std::string face;
  int charSet;
};

// The lines the page shows for a table of `size` bytes, in table order:
// delete entries and the unsuffixed twins of suffixed pairs are left out
// (each traced). A table without its end is read as far as `size` reaches.
std::vector<std::string> FontSubLines(const char* table, DWORD size);

// The table the lines stand for: each line's pair (and its twin), then a
// delete entry for each resident face (once per run of fonts of that face)
// that is a display font of the same character set and has no pair yet.
// Lines without " => " are traced and left out. The table is made at its
// exact size, its end included.
std::vector<char> FontSubTable(const std::vector<std::string>& lines, const std::vector<FaceCharSet>& resident,
                               const std::vector<FaceCharSet>& display);
