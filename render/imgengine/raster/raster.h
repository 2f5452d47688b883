// The engine's rasteriser: draws the drawing records of a page into strips
// of the page raster.
//
// The page raster covers the printable area of one page side at the job's
// resolution; the records' coordinates have their origin at its top left
// corner. Its pixels are 24-bit blue, green, red, white where nothing was
// drawn; a gray job's raster holds grays only (direct colours are drawn as
// their gray, 74 R + 155 G + 27 B, and a strip is turned to gray before it
// leaves). The engine asks for the page one strip of rows at a time: the
// objects of the page (pens, brush patterns, clips, point lists, fonts,
// glyphs) are kept first, bitmaps for the whole job, then each drawing
// record is drawn into each strip, clipped to it.
//
// A strip is a DIB section of the platform's GDI layer, and every record is
// drawn with the GDI calls an application would make on a memory device
// context: so the page comes out exactly as the GDI layer's own DIB engine
// draws the same calls on a memory bitmap, which is what the application
// asked for. Where the stream has lost what the application drew (curves
// flattened by the driver, clips folded into rectangles) the page shows
// what the stream says.
//
// There is one function per record kind. A kind that is the device's
// business (the application's raw data) answers kNotRendered and leaves the
// strip as it was (the engine counts and traces those); a record that names
// an object the page or job does not hold, or one of the wrong kind,
// answers kDamaged.
#pragma once

#include <cstdint>
#include <map>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "metstream/reader.h"
#include "win/gdi.h"

namespace imgraster {

// The page side the raster covers.
struct PageFormat {
  int width = 0;   // pixels
  int height = 0;  // pixels
  int xdpi = 0;
  int ydpi = 0;
  bool colour = false;
};

// Rows [top, top + rows) of the page raster, a top-down 24-bit DIB section
// selected into a memory device context of its own. A strip is drawn by one
// thread at a time; several strips may be drawn at once, each with its own.
// A page that draws only black and white may be drawn into a 1-bit strip
// instead (colour table black, white: a set bit is paper).
class Strip {
 public:
  Strip(const PageFormat& format, int top, int rows, int bitsPerPixel = 24);
  ~Strip();
  Strip(const Strip&) = delete;
  Strip& operator=(const Strip&) = delete;

  int width() const { return width_; }
  int top() const { return top_; }
  int rows() const { return rows_; }
  int bottom() const { return top_ + rows_; }
  int stride() const { return stride_; }  // bytes, a multiple of 4
  int bitsPerPixel() const { return bits_; }  // 24 or 1
  // Page row y (top <= y < bottom).
  uint8_t* Row(int y) { return pixels_ + static_cast<size_t>(y - top_) * stride_; }
  const uint8_t* Row(int y) const { return pixels_ + static_cast<size_t>(y - top_) * stride_; }
  uint8_t* pixels() { return pixels_; }
  const uint8_t* pixels() const { return pixels_; }
  bool valid() const { return pixels_ != nullptr; }
  HDC dc() const { return dc_; }
  // Whether anything was drawn since the last Clear.
  bool touched() const { return touched_; }
  // Drawn with what may hold any colour (a bitmap, a pattern brush), or
  // only with the page's own colours (grays on a gray page).
  void Touch() { touched_ = anyColour_ = true; }
  void TouchInPageColours() { touched_ = true; }
  // Whether a colour other than the page's own may have been drawn.
  bool anyColour() const { return anyColour_; }
  void Clear();  // white, untouched
  void ToGray();  // every pixel its gray (nothing to do unless anyColour; a 1-bit strip is)
  // The same pixels used for rows [top, top + rows) of the page (no more
  // rows than it was made with), white again if anything was drawn.
  void MoveTo(int top, int rows);

 private:
  int width_, top_, rows_, capacity_, bits_, stride_ = 0;
  bool touched_ = false, anyColour_ = false;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint8_t* pixels_ = nullptr;
};

enum class Result {
  kDrawn,        // drawn (or wholly outside the strip or clip)
  kKept,         // an object record, kept for the records that name it
  kNotRendered,  // a kind the rasteriser leaves to the device
  kDamaged,      // names an object the page does not hold, or does not decode
};

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Empty() const { return right <= left || bottom <= top; }
};

// A bitmap record decoded into a DIB the GDI layer draws: a header with its
// colour table or masks, and the rows (top row first unless the record's
// own run-length data is bottom-up).
struct Dib {
  std::vector<uint8_t> info;  // BITMAPINFOHEADER + colours
  std::vector<uint8_t> bits;
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  int width() const { return header()->bmiHeader.biWidth; }
  int height() const { return std::abs(header()->bmiHeader.biHeight); }
};

// The bitmaps of a job, by id: a bitmap is written once per job and may be
// named on any later page (the driver's bitmap cache), so they outlive the
// page that brought them. Each is decoded when it is first drawn.
class JobBitmaps {
 public:
  void Add(const metstream::Record& record);    // MetBitmap
  void AddPiece(const metstream::Record& record);  // MetBitmapMore of the last bitmap
  bool Has(uint32_t id) const;
  // The decoded bitmap; null when the job has no such bitmap or its data
  // does not decode to its size. Several threads may ask at once (the
  // strips of the sides in flight) while the next page's bitmaps are
  // added; one is replaced (a number written again) only while none is
  // drawn.
  const Dib* Find(uint32_t id) const;
  size_t count() const;

 private:
  struct Entry {
    metstream::MetBitmap head{};
    std::vector<uint8_t> palette;  // 4 per entry
    mutable std::vector<uint8_t> data;  // the pieces joined; moved into the DIB when decoded
    mutable std::unique_ptr<Dib> dib;
    mutable bool failed = false;
    // Over its first decoding: the sides in flight decode their own
    // bitmaps side by side.
    std::unique_ptr<std::mutex> decoding = std::make_unique<std::mutex>();
  };
  static bool Decode(const Entry& e, Dib* out);
  mutable std::shared_mutex entries_;  // over the map (adding)
  std::map<uint32_t, Entry> bitmaps_;
  uint32_t last_ = 0;
  bool lastOpen_ = false;
};

// The objects of a page or recording, by kind and id; its bitmaps go to the
// job's store.
class PageObjects {
 public:
  PageObjects() : bitmaps_(std::make_shared<JobBitmaps>()) {}
  explicit PageObjects(std::shared_ptr<JobBitmaps> bitmaps) : bitmaps_(std::move(bitmaps)) {}

  // Keeps an object record; kNotRendered for a record that is none.
  Result Keep(const metstream::Record& record);
  void Clear();

  const metstream::Record* Pen(uint32_t id) const { return Find(pens_, id); }
  const metstream::Record* BrushPattern(uint32_t serial) const { return Find(patterns_, serial); }
  const metstream::Record* PointList(uint32_t id) const { return Find(pointLists_, id); }
  const metstream::Record* ClipPath(uint32_t id) const { return Find(clipPaths_, id); }
  const metstream::Record* Font(uint32_t id) const { return Find(fonts_, id); }
  const metstream::Record* GlyphSet(uint32_t id) const { return Find(glyphSets_, id); }
  const metstream::Record* Glyph(uint32_t set, uint32_t code) const {
    const auto it = glyphs_.find(uint64_t(set) << 32 | code);
    return it == glyphs_.end() ? nullptr : &it->second;
  }
  const JobBitmaps& bitmaps() const { return *bitmaps_; }
  // A clip record's rectangles (its bounds when it lists none); null when
  // the page has no clip of that id.
  const std::vector<Rect>* Clip(uint32_t id) const;

  static bool IsObjectRecord(uint16_t type);

 private:
  static const metstream::Record* Find(const std::map<uint32_t, metstream::Record>& m, uint32_t id) {
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
  }
  std::shared_ptr<JobBitmaps> bitmaps_;
  std::map<uint32_t, metstream::Record> pens_, patterns_, pointLists_, clipPaths_, glyphSets_, fonts_;
  std::map<uint64_t, metstream::Record> glyphs_;  // by glyph set and code
  std::map<uint32_t, std::vector<Rect>> clips_;
};

// Where a record is drawn: the strip, the objects its references name, and
// the offset of its coordinates on the page (an overlay's position).
struct Place {
  Strip& strip;
  const PageObjects& objects;
  int dx = 0;
  int dy = 0;
};

class Rasteriser {
 public:
  explicit Rasteriser(const PageFormat& format) : format_(format) {}
  ~Rasteriser();
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;
  const PageFormat& format() const { return format_; }

  // A drawing record by its type (object records answer kKept: they are
  // kept with PageObjects::Keep before drawing).
  Result Draw(const metstream::Record& record, const Place& place);

  // One function per drawing record kind.
  Result SolidRect(const metstream::Record& record, const Place& place);
  Result FillRect(const metstream::Record& record, const Place& place);
  Result Line(const metstream::Record& record, const Place& place);
  Result PolyOutput(const metstream::Record& record, const Place& place);
  Result BitBlt(const metstream::Record& record, const Place& place);
  Result StretchBlt(const metstream::Record& record, const Place& place);
  Result Text(const metstream::Record& record, const Place& place);
  Result RawData(const metstream::Record& record, const Place& place);

 private:
  // The font of a font record, made once per side.
  HFONT FontOf(const metstream::Record& font);

  PageFormat format_;
  std::map<std::string, HFONT> fonts_;  // by the font record's fields
};

}  // namespace imgraster
