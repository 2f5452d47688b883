// Icons and cursors of resource modules and .ICO / .CUR files: the image a
// group directory names (the one nearest the size asked for) read into a
// picture of colour bits and mask, every size checked against the bytes
// there are. A handle is the address of its record, known to the table
// below; what LoadIcon and LoadCursor answer is shared (the same handle for
// the same module and id, never destroyed), as on Windows.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "icon_table.h"
#include "image_file.h"
#include "win/errors.h"
#include "win/resource.h"

namespace mfp::user {
namespace {

// Finds, decodes and keeps icon and cursor pictures. LoadIconImage goes to a module or a file;
// either way the directory is checked, Nearest picks an entry, ParseIconImage decodes it and
// AddIcon turns the record into a handle. Module pictures are then entered in the shared map,
// while those from files stay separate and can be destroyed. The table's mutex guards both
// collections, and a handle is looked up there before its record is read or freed.
constexpr LONG kMostSide = 256;
constexpr size_t kMostFile = 1u << 20;  // an icon file larger is refused

// `known` holds the live records, which the table owns; `shared` points at some of them, so a
// record must not leave `known` while `shared` still names it. The shared key is module, id and
// kind without the width, so later loads get the image picked first.
struct Table {
  std::mutex mutex;
  std::set<const IconPicture*> known;
  std::map<std::tuple<HMODULE, uintptr_t, bool>, const IconPicture*> shared;
};

Table& TheTable() {
  static Table* t = new Table;  // outlives every static destructor
  return *t;
}

// Little-endian and read by bytes, so `p` needs no alignment: 0x34 0x12 gives 0x1234.
WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
DWORD Dword(const BYTE* p) { return static_cast<DWORD>(Word(p)) | static_cast<DWORD>(Word(p + 2)) << 16; }

bool Refuse() {
  SetLastError(ERROR_INVALID_DATA);
  return false;
}

}  // namespace

bool ParseIconImage(const BYTE* data, size_t size, bool cursor, POINT hot, IconPicture* out) {
  BITMAPINFOHEADER h;
  if (!data || size < sizeof h) return Refuse();
  std::memcpy(&h, data, sizeof h);
  const int bits = h.biBitCount;
  // The header's height counts colour and mask rows together: 64 stands for a picture 32 high.
  const LONG rows = h.biHeight / 2;
  if (h.biSize < sizeof h || h.biSize > size || h.biPlanes != 1 || h.biCompression != BI_RGB ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || h.biWidth <= 0 ||
      h.biWidth > kMostSide || h.biHeight <= 0 || h.biHeight % 2 != 0 || rows > kMostSide)
    return Refuse();
  const size_t colours = bits > 8 ? 0 : h.biClrUsed ? h.biClrUsed : (size_t{1} << bits);
  if (bits <= 8 && colours > (size_t{1} << bits)) return Refuse();
  const size_t width = static_cast<size_t>(h.biWidth), height = static_cast<size_t>(rows);
  // Both strides are padded to 4 bytes. At 20 pixels and 4 bits a colour row has 80 bits, so 12
  // bytes; a mask row has 20 bits, so 4 bytes.
  const size_t colourStride = ((width * bits + 31) / 32) * 4, maskStride = ((width + 31) / 32) * 4;
  const size_t offset = h.biSize + colours * 4;
  if (offset > size || (colourStride + maskStride) * height > size - offset) return Refuse();
  const BYTE* table = data + h.biSize;
  const BYTE* colourBits = data + offset;
  const BYTE* maskBits = colourBits + colourStride * height;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->cursor = cursor;
  const LONG hotX = hot.x, hotY = hot.y;  // points are packed: their fields are read by value
  // A hot spot of 40 in a picture 32 wide becomes 31.
  out->hotSpot = POINT{std::clamp<LONG>(hotX, 0, h.biWidth - 1), std::clamp<LONG>(hotY, 0, rows - 1)};
  out->colour.assign(width * height, 0);
  out->mask.assign(width * height, 0);
  for (size_t y = 0; y < height; ++y) {
    const BYTE* c = colourBits + (height - 1 - y) * colourStride;  // rows bottom-up
    const BYTE* m = maskBits + (height - 1 - y) * maskStride;
    for (size_t x = 0; x < width; ++x) {
      uint32_t rgb = 0;
      if (bits > 8) {
        // Pixels are 3 or 4 bytes in the order blue, green, red; the fourth byte of a 32-bit pixel
        // is not used.
        const BYTE* p = c + x * (bits / 8);
        rgb = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
      } else {
        const size_t bit = x * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, masked with 15, which is the low half.
        const size_t index = (c[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index past a shortened colour table stays black instead of reading beyond it.
        if (index < colours) {
          const BYTE* q = table + index * 4;
          rgb = static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
        }
      }
      out->colour[y * width + x] = rgb;
      out->mask[y * width + x] = (m[x / 8] >> (7 - x % 8)) & 1;
    }
  }
  return true;
}

HICON AddIcon(std::unique_ptr<IconPicture> picture) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  const IconPicture* p = picture.release();
  t.known.insert(p);
  return reinterpret_cast<HICON>(const_cast<IconPicture*>(p));
}

// The handle is only compared until it is found in `known`. The copy is made under the lock, so
// the record cannot be freed halfway, and the caller can use it without the lock.
bool CopyIconPicture(HICON icon, IconPicture* out) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto* p = reinterpret_cast<const IconPicture*>(icon);
  if (!t.known.count(p)) return false;
  *out = *p;
  return true;
}

bool DestroyIconRecord(HICON icon) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto* p = reinterpret_cast<const IconPicture*>(icon);
  if (!t.known.count(p)) return false;
  // The map is keyed by resource, not by record, so it has to be walked to learn whether this one
  // is shared.
  for (const auto& [key, value] : t.shared)
    if (value == p) return true;  // shared: stays
  t.known.erase(p);
  delete p;
  return true;
}

namespace {

// The entry of a group directory (or file directory) nearest `want`
// pixels wide, the one with more bits among equals (read at `bitsAt`, -1
// when the entries carry none).
int Nearest(const BYTE* entries, size_t count, size_t entrySize, bool wordSizes, int bitsAt, int want) {
  int best = 0, bestDistance = 0, bestBits = 0;
  for (size_t i = 0; i < count; ++i) {
    const BYTE* e = entries + i * entrySize;
    // In byte-sized entries a width of 0 stands for 256.
    int width = wordSizes ? Word(e) : (e[0] ? e[0] : 256);
    int bits = bitsAt >= 0 ? Word(e + bitsAt) : 0;
    int distance = std::abs(width - want);
    // Wanting 32 among 16, 32 at 4 bits and 32 at 8 bits takes the last. Widths 16 and 48 are
    // equally near, so there the bits decide too; a full tie keeps the earlier entry.
    if (i == 0 || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
      best = static_cast<int>(i);
      bestDistance = distance;
      bestBits = bits;
    }
  }
  return best;
}

HICON FromModule(HINSTANCE instance, LPCSTR name, bool cursor, int want) {
  HMODULE module = reinterpret_cast<HMODULE>(instance);
  const uintptr_t key = reinterpret_cast<uintptr_t>(name);
  if (!IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  {
    // The lock is dropped before the resources are read, so two threads may both decode the same
    // picture; the emplace below settles that.
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.shared.find({module, key, cursor});
    if (it != t.shared.end()) return reinterpret_cast<HICON>(const_cast<IconPicture*>(it->second));
  }
  HRSRC group = FindResourceA(module, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  if (!group) return nullptr;
  const auto* g = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  const size_t groupSize = SizeofResource(module, group);
  constexpr size_t kEntry = 14;
  // The type word is 1 for icons and 2 for cursors. The count is held against the room after the
  // 6-byte header: 34 bytes have room for 28 / 14 = 2 entries.
  if (!g || groupSize < 6 || Word(g) != 0 || Word(g + 2) != (cursor ? 2 : 1) || Word(g + 4) == 0 ||
      Word(g + 4) > (groupSize - 6) / kEntry) {
    Refuse();
    return nullptr;
  }
  const int at = Nearest(g + 6, Word(g + 4), kEntry, cursor, 6, want);
  const WORD id = Word(g + 6 + static_cast<size_t>(at) * kEntry + 12);
  HRSRC image = FindResourceA(module, MAKEINTRESOURCE(id), cursor ? RT_CURSOR : RT_ICON);
  if (!image) return nullptr;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
  size_t size = SizeofResource(module, image);
  POINT hot{0, 0};
  // A cursor resource carries its hot spot as two words ahead of the header.
  if (cursor) {
    if (!data || size < 4) {
      Refuse();
      return nullptr;
    }
    hot = POINT{Word(data), Word(data + 2)};
    data += 4;
    size -= 4;
  }
  auto picture = std::make_unique<IconPicture>();
  if (!ParseIconImage(data, size, cursor, hot, picture.get())) return nullptr;
  HICON made = AddIcon(std::move(picture));
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto [it, added] = t.shared.emplace(std::make_tuple(module, key, cursor), reinterpret_cast<const IconPicture*>(made));
  if (!added) {  // another thread made it first: keep theirs
    t.known.erase(reinterpret_cast<const IconPicture*>(made));
    delete reinterpret_cast<const IconPicture*>(made);
  }
  return reinterpret_cast<HICON>(const_cast<IconPicture*>(it->second));
}

HICON FromFile(LPCSTR path, bool cursor, int want) {
  std::vector<BYTE> bytes;
  if (!ReadImageFile(path, kMostFile, bytes)) return nullptr;
  constexpr size_t kEntry = 16;
  const BYTE* b = bytes.data();
  if (bytes.size() < 6 || Word(b) != 0 || Word(b + 2) != (cursor ? 2 : 1) || Word(b + 4) == 0 ||
      Word(b + 4) > (bytes.size() - 6) / kEntry) {
    Refuse();
    return nullptr;
  }
  // In a .CUR entry the words at 4 and 6 are the hot spot, so there is no bit count to compare and
  // -1 is passed.
  const BYTE* e = b + 6 + static_cast<size_t>(Nearest(b + 6, Word(b + 4), kEntry, false, cursor ? -1 : 6, want)) * kEntry;
  const DWORD length = Dword(e + 8), offset = Dword(e + 12);
  if (offset > bytes.size() || length > bytes.size() - offset) {
    Refuse();
    return nullptr;
  }
  POINT hot = cursor ? POINT{Word(e + 4), Word(e + 6)} : POINT{0, 0};
  auto picture = std::make_unique<IconPicture>();
  if (!ParseIconImage(b + offset, length, cursor, hot, picture.get())) return nullptr;
  // Not entered in `shared`, so each load makes a record that DestroyIconRecord can free.
  return AddIcon(std::move(picture));
}

}  // namespace

HICON LoadIconImage(HINSTANCE instance, LPCSTR name, bool cursor, int want, bool fromFile) {
  if (want <= 0) want = 32;
  return fromFile ? FromFile(name, cursor, want) : FromModule(instance, name, cursor, want);
}

}  // namespace mfp::user
