/*
 * Builds a whole recording in memory as packed records, then writes it to disk in one call. The
 * page size comes first, then the bitmap with its palette and rows, the transfer that draws it,
 * and the end record. The bitmap and the transfer are tied together by one id derived from the
 * file name. A failed write deletes the file, so no partial recording stays behind.
 */
#include "recording_file.h"

#include <cstring>
#include <vector>

#include "metstream/records.h"
#include "win/files.h"

namespace wmmaker {
namespace {

using namespace metstream;

constexpr uint32_t kBitmapIdBase = 0x20000000u;  // below the pattern and hatch bits
constexpr uint16_t kRopSourceAnd = 0x88;

template <typename T>
void Append(std::vector<uint8_t>& out, const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), p, p + sizeof record);
}

}  // namespace

// Hashes only the last path component, with a to z folded to upper case, so the same name in
// another folder or letter case gives the same id. The result is odd and lies between 0x20000001
// and 0x2FFFFFFF.
uint32_t RecordingBitmapId(const std::string& windowsPath) {
  const size_t slash = windowsPath.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1);
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ uint32_t(c >= 'a' && c <= 'z' ? c - 32 : c)) * 16777619u;
  return kBitmapIdBase | (hash & 0x0FFFFFFFu) | 1u;
}

bool WriteRecording(const std::string& windowsPath, const Art& art, int resolution, std::string* why) {
  std::vector<uint8_t> out;
  MetPageSize size{};
  size.hdr = {kMetPageSize, 0, kPageSizeSize};
  size.resolutionX = size.resolutionY = resolution;
  size.width = art.drawWidth;
  size.height = art.drawHeight;
  Append(out, size);

  const uint32_t id = RecordingBitmapId(windowsPath);
  MetBitmap bitmap{};
  const size_t body = art.palette.size() + art.rows.size();
  // The length also counts the palette and rows appended behind the struct, not just the struct
  // itself.
  bitmap.hdr = {kMetBitmap, 0, uint32_t(sizeof bitmap + body)};
  bitmap.id = id;
  bitmap.width = art.width;
  bitmap.height = -art.height;  // rows top first
  bitmap.paletteCount = uint16_t(art.palette.size() / 4);
  bitmap.bitsPerPixel = uint8_t(art.bitsPerPixel);
  bitmap.kind = art.bitsPerPixel == 8 ? 3 : 0;  // 3: the grey ramp, no palette
  Append(out, bitmap);
  out.insert(out.end(), art.palette.begin(), art.palette.end());
  out.insert(out.end(), art.rows.begin(), art.rows.end());

  MetStretchBlt blt{};
  blt.hdr = {kMetStretchBlt, 0, kStretchBltSize};
  // The source is in picture pixels and the destination in page pixels, so scaling is left to the
  // transfer; both origins stay 0.
  blt.src[2] = art.width;
  blt.src[3] = art.height;
  blt.dest[2] = art.drawWidth;
  blt.dest[3] = art.drawHeight;
  blt.bitmap = id;
  blt.rop = kRopSourceAnd;
  blt.mode = 3;
  Append(out, blt);

  MetRecordHeader end{kMetEnd, 0, kEndSize};
  Append(out, end);

  const HFILE file = _lcreat(windowsPath.c_str(), 0);
  if (file == HFILE_ERROR) return *why = "the output file cannot be created", false;
  const bool ok = _hwrite(file, reinterpret_cast<const char*>(out.data()), LONG(out.size())) == LONG(out.size());
  _lclose(file);
  if (!ok) {
    DeleteFile(windowsPath.c_str());
    return *why = "the output file cannot be written", false;
  }
  return true;
}

}  // namespace wmmaker
