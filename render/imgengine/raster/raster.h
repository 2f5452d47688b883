// The engine's rasteriser: draws the drawing records of a page into strips
// of the page raster.
//
// The page raster covers the printable area of one page side at the job's
// resolution; the records' coordinates have their origin at its top left
// corner. Its pixels are 24-bit blue, green, red, white where nothing was
// drawn; a gray job's raster holds grays only (every colour is drawn as
// its gray, 74 R + 155 G + 27 B). The engine asks for the page one strip
// of rows at a time: the objects of the page (pens, brush patterns, clips,
// point lists, bitmaps, fonts, glyphs) are kept first, then each drawing
// record is drawn into each strip, clipped to it.
//
// There is one function per record kind. A kind, or a form of one, that is
// not rendered yet answers kNotRendered and leaves the strip as it was (the
// engine counts and traces those); a record that names an object the page
// does not hold, or one of the wrong kind, answers kDamaged.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "metstream/reader.h"

namespace imgraster {

// The page side the raster covers.
struct PageFormat {
  int width = 0;   // pixels
  int height = 0;  // pixels
  int xdpi = 0;
  int ydpi = 0;
  bool colour = false;
};

// Rows [top, top + rows) of the page raster.
class Strip {
 public:
  Strip(const PageFormat& format, int top, int rows);

  int width() const { return width_; }
  int top() const { return top_; }
  int rows() const { return rows_; }
  int bottom() const { return top_ + rows_; }
  int stride() const { return width_ * 3; }
  // Page row y (top <= y < bottom).
  uint8_t* Row(int y) { return &pixels_[static_cast<size_t>(y - top_) * stride()]; }
  const uint8_t* Row(int y) const { return &pixels_[static_cast<size_t>(y - top_) * stride()]; }
  uint8_t* pixels() { return pixels_.data(); }
  // Whether anything was drawn since the last Clear.
  bool touched() const { return touched_; }
  void Touch() { touched_ = true; }
  void Clear();  // white, untouched

 private:
  int width_, top_, rows_;
  bool touched_ = false;
  std::vector<uint8_t> pixels_;
};

enum class Result {
  kDrawn,        // drawn (or wholly outside the strip or clip)
  kKept,         // an object record, kept for the records that name it
  kNotRendered,  // a kind or form the rasteriser does not draw yet
  kDamaged,      // names an object the page does not hold
};

struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Empty() const { return right <= left || bottom <= top; }
};

// The objects of a page or recording, by kind and id.
class PageObjects {
 public:
  // Keeps an object record; kNotRendered for a record that is none.
  Result Keep(const metstream::Record& record);
  void Clear();

  const metstream::Record* Pen(uint32_t id) const { return Find(pens_, id); }
  const metstream::Record* BrushPattern(uint32_t serial) const { return Find(patterns_, serial); }
  const metstream::Record* PointList(uint32_t id) const { return Find(pointLists_, id); }
  const metstream::Record* Bitmap(uint32_t id) const { return Find(bitmaps_, id); }
  const metstream::Record* ClipPath(uint32_t id) const { return Find(clipPaths_, id); }
  // A clip record's rectangles (its bounds when it lists none); null when
  // the page has no clip of that id.
  const std::vector<Rect>* Clip(uint32_t id) const;

  static bool IsObjectRecord(uint16_t type);

 private:
  static const metstream::Record* Find(const std::map<uint32_t, metstream::Record>& m, uint32_t id) {
    const auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
  }
  std::map<uint32_t, metstream::Record> pens_, patterns_, pointLists_, bitmaps_, clipPaths_, glyphSets_, fonts_;
  std::map<uint64_t, metstream::Record> glyphs_;  // by glyph set and code
  std::map<uint32_t, std::vector<Rect>> clips_;
  uint32_t lastBitmap_ = 0;
  std::map<uint32_t, std::vector<metstream::Record>> bitmapPieces_;  // continuation pieces by bitmap id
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
  PageFormat format_;
};

}  // namespace imgraster
