// Drawing on the driver's device as GDI does it, entry by entry: a job
// started, pens and brushes realised through REALIZEOBJECT (size query,
// then fill), OUTPUT calls with GDI's draw mode and clip forms, and the
// page's records read back with the record-stream reader.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "metstream/reader.h"

namespace imgdrv::test {

// A realised object in memory the test owns, as GDI keeps it.
struct Realised {
  std::vector<std::max_align_t> storage;
  DWORD size = 0;
  void* get() { return storage.empty() ? nullptr : storage.data(); }
};

// GDI's region form of a clip, from rectangles given band by band (each
// band's rectangles left to right).
class RegionClip {
 public:
  explicit RegionClip(const std::vector<RECT>& rects) {
    for (size_t i = 0; i < rects.size();) {
      size_t j = i;
      while (j < rects.size() && rects[j].top == rects[i].top && rects[j].bottom == rects[i].bottom) ++j;
      const WORD walls = WORD(2 * (j - i));
      Put(walls);
      Put(SHORT(rects[i].top));
      Put(SHORT(rects[i].bottom));
      for (size_t k = i; k < j; ++k) Put(SHORT(rects[k].left)), Put(SHORT(rects[k].right));
      Put(walls);
      ++head_.nScans;
      i = j;
    }
    head_.wFlag = CLIPREGION_FLAG;
    head_.lpScans = scans_.data();
    if (!rects.empty()) {
      RECT b = rects[0];
      for (const RECT& r : rects)
        b = RECT{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right), std::max(b.bottom, r.bottom)};
      head_.rcBound = RECTS{SHORT(b.left), SHORT(b.top), SHORT(b.right), SHORT(b.bottom)};
    }
  }
  const void* get() const { return &head_; }

 private:
  void Put(SHORT v) {
    scans_.push_back(BYTE(v & 0xFF));
    scans_.push_back(BYTE((v >> 8) & 0xFF));
  }
  std::vector<BYTE> scans_;
  CLIPREGION head_{};
};

class DrawingFixture : public DriverFixture {
 protected:
  void SetUp() override {
    DriverFixture::SetUp();
    ASSERT_EQ(Enable(), 1);
    mode_.Rop2 = R2_COPYPEN;
    mode_.bkMode = OPAQUE;
    mode_.bkColor = mode_.LbkColor = 0xFFFFFF;
  }

  // Realises through the entry as GDI does, for the device (or a memory
  // bitmap); an empty object when refused.
  Realised Realise(int style, const void* logical, const POINTS* origin = nullptr, void* device = nullptr) {
    Realised r;
    void* extra = const_cast<POINTS*>(origin);
    if (!device) device = record_.data();
    r.size = REALIZEOBJECT(device, style, const_cast<void*>(logical), nullptr, extra);
    if (r.size == 0) return r;
    r.storage.resize(r.size / sizeof(std::max_align_t) + 1);
    if (!REALIZEOBJECT(device, style, const_cast<void*>(logical), r.get(), extra)) r.storage.clear();
    return r;
  }
  Realised Pen(WORD style, SHORT width, COLORREF colour) {
    DDILOGPEN pen{};
    pen.lopnStyle = style;
    pen.lopnWidthX = width;
    pen.lopnColor = colour;
    return Realise(OBJ_PEN, &pen);
  }
  Realised Brush(WORD style, COLORREF colour, WORD hatch = 0, COLORREF background = 0xFFFFFF,
                 const GDIBITMAP* pattern = nullptr, POINTS origin = {0, 0}) {
    DDILOGBRUSH brush{};
    brush.lbStyle = style;
    brush.lbColor = colour;
    brush.lbHatch = hatch;
    brush.lbBkColor = background;
    brush.lbPattern = pattern;
    return Realise(OBJ_BRUSH, &brush, &origin);
  }

  int Output(int style, const std::vector<POINTS>& points, Realised* pen, Realised* brush, const void* clip = nullptr) {
    return OUTPUT(record_.data(), style, int(points.size()), points.empty() ? nullptr : points.data(),
                  pen ? pen->get() : nullptr, brush ? brush->get() : nullptr, &mode_, clip ? clip : &page_);
  }

  // A job with one page begun and drawn by `draw`, ended; its stream.
  template <class F>
  std::string OnePage(F&& draw) {
    EXPECT_EQ(StartDoc(), 1);
    draw();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Control(ENDDOC), 1);
    return LastStream();
  }
  // The stream of the job spooled last.
  std::string LastStream() {
    const auto jobs = Jobs();
    if (jobs.empty()) return "";
    const auto last = std::max_element(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return Read(last->dataFile.c_str());
  }

  // The records of a stream from the first page header on, without the
  // page and job framing, and the problems the reader finds.
  static std::vector<metstream::Record> Drawing(const std::string& bytes) {
    const metstream::Stream s = Parse(bytes);
    std::vector<metstream::Record> out;
    for (const metstream::Record& r : s.records) {
      const uint16_t t = r.magic() ? 0 : r.baseType();
      if (t >= metstream::kMetText && t <= metstream::kMetClipPath) out.push_back(r);
    }
    return out;
  }
  static std::vector<uint16_t> DrawingTypes(const std::string& bytes) {
    std::vector<uint16_t> types;
    for (const metstream::Record& r : Drawing(bytes)) types.push_back(r.baseType());
    return types;
  }
  static std::string Problems(const std::string& bytes) {
    std::string all;
    for (const metstream::Problem& p : Parse(bytes).problems) all += p.text + ";";
    return all;
  }
  template <class T>
  static T Nth(const std::string& bytes, uint16_t type, size_t n = 0) {
    for (const metstream::Record& r : Drawing(bytes))
      if (r.baseType() == type && n-- == 0) return metstream::RecordAs<T>(r);
    ADD_FAILURE() << "no record " << type;
    return T{};
  }
  // The pieces of the n-th point list.
  static std::vector<metstream::Piece> Pieces(const std::string& bytes, size_t n = 0) {
    for (const metstream::Record& r : Drawing(bytes))
      if (r.baseType() == metstream::kMetPointList && n-- == 0) return metstream::PointListPieces(r);
    ADD_FAILURE() << "no point list";
    return {};
  }
  static size_t Count(const std::string& bytes, uint16_t type) {
    size_t n = 0;
    for (const metstream::Record& r : Drawing(bytes)) n += r.baseType() == type;
    return n;
  }
  using Points = std::vector<std::pair<int32_t, int32_t>>;

  DRAWMODE mode_{};
  RECTS page_{0, 0, 2380, 3408};  // the printable page the fake's geometry gives
};

}  // namespace imgdrv::test
