// The handle table of GDI's objects, the stock objects and the pixel
// storage of bitmaps.
#include "gdi_objects.h"

#include <cstring>
#include <shared_mutex>
#include <unordered_map>

namespace mfp::gdi::host {
namespace {

// Issues handles for shared GDI objects, resolves them in both directions, and builds the stock
// objects and bitmap storage. The two maps mirror each other and change together while the table
// lock is held alone. Only byHandle keeps an object alive; byObject holds a bare address, so its
// entry has to go before the object does. Stock objects get their handles through NewHandle like
// the others, and DeviceCopy draws into a bitmap made by CreateDevice.
struct Table {
  std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> byHandle;
  std::unordered_map<const GdiObject*, uintptr_t> byObject;
  uintptr_t next = 1;
};

Table& Handles() {
  static Table* table = new Table;  // kept to process exit: objects may outlive static destruction
  return *table;
}

// Lookups share it: the strips of a page drawn side by side look their
// contexts and objects up with every call; only adding and releasing a
// handle hold it alone.
std::shared_mutex& TableLock() {
  static std::shared_mutex* lock = new std::shared_mutex;
  return *lock;
}

// 1 GiB, the most pixel storage one bitmap may take.
constexpr long kMaxBitmapBytes = 1L << 30;

// Rounds a row up to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 = 2 words, so 4
// bytes.
size_t WordRow(int width, int bpp) { return ((size_t(width) * size_t(bpp) + 15) / 16) * 2; }

}  // namespace

std::recursive_mutex& GdiLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

std::mutex& ObjectLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// The object must not be null, since its kind goes into the handle.
HGDIOBJ NewHandle(std::shared_ptr<GdiObject> object) {
  std::unique_lock guard(TableLock());
  Table& t = Handles();
  uintptr_t value;
  // The low four bits hold the kind plus one and the counter sits above them: a bitmap (kind 3) at
  // counter 5 gets 0x54.
  do {
    // Small numbers that fit a 32-bit slot, never 0, not handed out again
    // while the old one lives.
    value = (t.next++ << 4) | (uintptr_t(object->kind()) + 1);
    // Wrapping below 2^27 keeps the shifted value below 2^31.
    if (t.next >= (uintptr_t(1) << 27)) t.next = 1;
  } while (t.byHandle.count(value));
  // Has to come before the move in the next line, which leaves `object` empty.
  t.byObject[object.get()] = value;
  t.byHandle[value] = std::move(object);
  return reinterpret_cast<HGDIOBJ>(value);
}

// The caller gets a share of its own, so the object outlives a release by another thread. A null
// handle is never in the table and gives null.
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle) {
  std::shared_lock guard(TableLock());
  Table& t = Handles();
  auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.byHandle.end() ? nullptr : it->second;
}

bool ReleaseHandle(HGDIOBJ handle) {
  std::shared_ptr<GdiObject> object;  // destroyed after the lock is released
  // Declared after `object` and so destroyed before it: a destructor that runs on return may use
  // the table again without a deadlock.
  std::unique_lock guard(TableLock());
  Table& t = Handles();
  auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.byHandle.end()) return false;
  object = it->second;
  t.byObject.erase(object.get());
  t.byHandle.erase(it);
  return true;
}

// The pointer serves only as a key and is not dereferenced.
HGDIOBJ HandleOf(const GdiObject* object) {
  if (!object) return nullptr;
  std::shared_lock guard(TableLock());
  Table& t = Handles();
  auto it = t.byObject.find(object);
  return it == t.byObject.end() ? nullptr : reinterpret_cast<HGDIOBJ>(it->second);
}

namespace {

// An index without a case, such as the stock palette's, gives null, and StockObject then answers
// with a null handle.
std::shared_ptr<GdiObject> MakeStock(int index) {
  auto pen = [](UINT style, COLORREF c) {
    auto p = std::make_shared<PenObj>();
    p->pen.lopnStyle = style;
    p->pen.lopnColor = c;
    return p;
  };
  auto brush = [](int style, COLORREF c) {
    auto b = std::make_shared<BrushObj>();
    b->style = style;
    b->color = c;
    return b;
  };
  // A positive height asks for a cell height, a negative one for the character height without
  // internal leading.
  auto font = [](LONG height, LONG weight, BYTE pitch, const char* face) {
    auto f = std::make_shared<FontObj>();
    f->font.lfHeight = height;
    f->font.lfWeight = weight;
    f->font.lfPitchAndFamily = pitch;
    std::strncpy(f->font.lfFaceName, face, LF_FACESIZE - 1);
    return f;
  };
  switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_HOLLOW, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: return font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "Arial");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "Arial");
    default: return nullptr;
  }
}

}  // namespace

// Threads that arrive during the first call wait until the list is complete. Building it takes the
// table lock through NewHandle, so that lock must not be held by the caller.
HGDIOBJ StockObject(int index) {
  // Made all at once on first use; read without a lock after that.
  static const std::vector<HGDIOBJ> stock = [] {
    std::vector<HGDIOBJ> made(DEFAULT_GUI_FONT + 1);
    for (int i = 0; i <= DEFAULT_GUI_FONT; ++i)
      if (auto object = MakeStock(i)) {
        // Set before the handle exists, so no other thread can find the object without the mark.
        object->stock = true;
        made[size_t(i)] = NewHandle(object);
      }
    return made;
  }();
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return stock[size_t(index)];
}

std::shared_ptr<BitmapObj> BitmapObj::CreateDevice(int width, int height, int bpp) {
  if (width <= 0 || height <= 0 || width > 0x7FFF * 2 || height > 0x7FFF * 2) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  // 24 bits: three byte planes of an even width each.
  size_t stride = bpp == 24 ? 3 * size_t((width + 1) & ~1) : WordRow(width, bpp);
  // A 24-bit row 5 pixels wide takes 3 * 6 = 18 bytes. A bitmap of exactly the limit passes, such
  // as 32768 by 8192 at 32 bits.
  if (long(stride) * height > kMaxBitmapBytes) return nullptr;
  auto b = std::make_shared<BitmapObj>();
  b->rows.assign(stride * size_t(height), 0);
  Surface& s = b->surface;
  // The surface points into `rows`, so that vector must not be resized while the surface is in
  // use.
  s.bits = b->rows.data();
  s.stride = ptrdiff_t(stride);
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  return b;
}

std::shared_ptr<BitmapObj> BitmapObj::CreateDibSection(const BITMAPINFO* info) {
  if (!info) return nullptr;
  BITMAPINFOHEADER h;
  // Copied out bytewise, so the checks do not depend on how the caller's header is aligned.
  std::memcpy(&h, &info->bmiHeader, sizeof h);
  if (h.biSize < sizeof h || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 0x7FFF * 2 ||
      h.biHeight > 0x7FFF * 2 || h.biHeight < -0x7FFF * 2)
    return nullptr;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  size_t row = DibRowBytes(h.biWidth, h.biBitCount);
  // A negative height marks a top-down bitmap; only its magnitude counts for the size, so -480
  // means 480 rows.
  size_t height = size_t(h.biHeight < 0 ? -long(h.biHeight) : h.biHeight);
  if (long(row * height) > kMaxBitmapBytes) return nullptr;
  auto b = std::make_shared<BitmapObj>();
  b->rows.assign(row * height, 0);
  DibImage image;
  if (!image.Open(info, b->rows.data(), b->rows.size(), true)) return nullptr;
  b->surface = image.surface();
  // The colours are copied and the surface is pointed at the copy, so it depends neither on the
  // local image nor on the caller's `info` after the return.
  if (b->surface.palette) {
    b->palette.assign(b->surface.palette, b->surface.palette + b->surface.paletteSize);
    b->surface.palette = b->palette.data();
  }
  b->dibSection = true;
  b->dibHeader = h;
  // The stored header reports the size and colour count really in use, whatever the caller's
  // fields said. The height keeps its sign.
  b->dibHeader.biSizeImage = DWORD(row * height);
  b->dibHeader.biClrUsed = DWORD(b->palette.size());
  return b;
}

// DIB sections are refused because their rows follow the application's layout. `out` is left alone
// whenever the answer is false.
bool BitmapObj::DescribeForDriver(void* device, GDIBITMAP* out) const {
  if (dibSection || surface.stride <= 0) return false;
  if (surface.IsMonochrome()) {
    DescribeBitmap(surface, device, out);
    return true;
  }
  if (surface.bpp != 24) return false;
  DescribeBitmap(surface, device, out);
  // Replaces the general description with three planes of 8 bits. For a width of 5 the stride is
  // 18, so a plane's row is 6 bytes and the three together are 18.
  out->bmPlanes = 3;
  out->bmBitsPixel = 8;
  out->bmWidthBytes = int(surface.stride / 3);
  out->bmWidthPlanes = DWORD(surface.stride);
  return true;
}

// An empty or inverted area gives null, because CreateDevice refuses sizes that are not positive.
// The area's top left corner lands at 0, 0 of the copy.
std::shared_ptr<BitmapObj> DeviceCopy(const Surface& src, const RECT& area, int bpp) {
  auto copy = BitmapObj::CreateDevice(area.right - area.left, area.bottom - area.top, bpp);
  if (!copy) return nullptr;
  DrawState state;
  BitBlt(copy->surface, 0, 0, area.right - area.left, area.bottom - area.top, &src, area.left, area.top, SRCCOPY,
         nullptr, state);
  return copy;
}

}  // namespace mfp::gdi::host
