// Reading the files mfp-lp prints.
#include "documents.h"

#include <fstream>
#include <sstream>

#include "cp1252_edge.h"

namespace mfplp {
namespace {

// The largest file taken as text.
constexpr size_t kMaxTextBytes = 64 << 20;

// Text holds no NUL and few control characters besides tab, line ends
// and form feeds.
bool LooksLikeText(const std::string& bytes) {
  size_t controls = 0;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0) return false;
    // Escape (0x1b) is let through along with the layout characters.
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1b) ++controls;
  }
  // At most one control character in a hundred bytes: 250 bytes may hold 2, since 200 <= 250, but
  // not 3. A file under 100 bytes may hold none.
  return controls * 100 <= bytes.size();
}

// Whether `bytes` is well-formed UTF-8 (shape only).
bool WellFormedUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
    // in this place gives 0.
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // Tested before the bytes that follow are read, so a sequence cut off at the end counts as
    // malformed.
    if (n == 0 || i + n > bytes.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

}  // namespace

bool LoadDocument(const std::string& path, Document* d, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    *error = "cannot read " + path;
    return false;
  }
  const std::string bytes = s.str();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which takes the whole path.
  d->name = path.substr(path.rfind('/') + 1);
  if (bytes.empty()) {
    *error = path + " is empty";
    return false;
  }
  // Asked before the text test, because the plain netpbm forms are readable text too.
  const ImageKind kind = ImageKindOf(bytes);
  if (kind != ImageKind::kNone) {
    d->kind = Document::Kind::kImage;
    if (!ReadImage(bytes, kind, &d->image, error)) {
      *error = path + ": " + *error;
      return false;
    }
    return true;
  }
  if (bytes.size() > kMaxTextBytes || !LooksLikeText(bytes)) {
    *error = path + " is neither text nor an image mfp-lp prints (PNG, BMP, PBM/PGM/PPM, TIFF)";
    return false;
  }
  d->kind = Document::Kind::kText;
  // Plain ASCII passes this test and goes through the conversion below.
  if (!WellFormedUtf8(bytes)) {
    d->text = bytes;  // Windows-1252 as it stands
    return true;
  }
  size_t bad = 0;
  if (!mfptool::Utf8ToCp1252(bytes, d->text, &bad)) {
    *error = path + ": the text holds a character Windows-1252 lacks (byte " + std::to_string(bad) + ")";
    return false;
  }
  return true;
}

Document TestPage() {
  Document d;
  d.kind = Document::Kind::kTestPage;
  d.name = "Test page";
  return d;
}

bool LoadDocuments(bool testPage, const std::vector<std::string>& files, std::vector<Document>* documents,
                   std::string* error) {
  if (testPage) documents->push_back(TestPage());
  for (const std::string& file : files) {
    Document d;
    // Documents read before the failing file stay in the vector.
    if (!LoadDocument(file, &d, error)) return false;
    documents->push_back(std::move(d));
  }
  return true;
}

}  // namespace mfplp
