// What mfp-lp prints, made ready for drawing: the lines of a text file
// (Windows-1252, split at line ends and form feeds), an image, or the
// built-in test page.
#pragma once

#include <string>
#include <vector>

#include "image_files.h"

namespace mfplp {

struct Document {
  enum class Kind { kText, kImage, kTestPage } kind = Kind::kText;
  std::string name;                  // the file's name, for the title
  std::string text;                  // kText: Windows-1252
  Image image;                       // kImage
};

// Reads the file at `path` (a Linux path) as text or an image; false with
// `error` (one line, UTF-8) for an unreadable, empty, binary or malformed
// file. Text is UTF-8 when it reads as such, else Windows-1252.
bool LoadDocument(const std::string& path, Document* document, std::string* error);

Document TestPage();

// The test page (when asked for) and every file, in order; false with the
// first file's `error`.
bool LoadDocuments(bool testPage, const std::vector<std::string>& files, std::vector<Document>* documents,
                   std::string* error);

}  // namespace mfplp
