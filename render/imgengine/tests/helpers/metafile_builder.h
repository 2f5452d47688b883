// Record streams for the engine's tests, written as the driver writes
// them: the magic record, the job header with its job data, embedded
// recordings, pages of drawing records, the job end.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "metstream/records.h"

namespace imetest {

using namespace metstream;

class MetafileBuilder {
 public:
  // The job header: resolution, colour mode (0 gray) and copies.
  explicit MetafileBuilder(int xdpi = 300, int ydpi = 300, uint16_t colourMode = 0, int copies = 1,
                           const std::string& jobData = "") {
    Append(std::string(kMagic, 4) + std::string("\x08\0\0\0", 4));
    MetJobHeader h{};
    h.hdr = {kMetJobHeader, kJobHeaderSubtype, uint32_t(sizeof h + jobData.size())};
    h.copies = copies;
    h.resolutionX = xdpi;
    h.resolutionY = ydpi;
    h.colourMode = colourMode;
    Add(h, jobData);
  }

  // The job header's page box width (pixels).
  MetafileBuilder& BorderWidth(uint16_t width) {
    std::memcpy(&bytes_[8 + offsetof(MetJobHeader, pageBorderWidth)], &width, sizeof width);
    return *this;
  }

  // The job header's flags (booklet 2, ...).
  MetafileBuilder& JobFlags(uint32_t flags) {
    std::memcpy(&bytes_[8 + offsetof(MetJobHeader, flags)], &flags, sizeof flags);
    return *this;
  }

  // A page of width x height pixels with the given printing offsets.
  MetafileBuilder& BeginPage(int width, int height, int left = 0, int top = 0, int right = 0, int bottom = 0,
                             uint32_t flags = kPagePortrait, uint16_t bin = 257, const char* media = "Plain") {
    pageStarts_.push_back(uint32_t(bytes_.size()));
    MetPageHeader p{};
    p.hdr = {kMetPageHeader, kPageHeaderSubtype, uint32_t(sizeof p)};
    p.flags = flags;
    p.physWidth = width;
    p.physHeight = height;
    p.offsets[0] = left;
    p.offsets[1] = top;
    p.offsets[2] = right;
    p.offsets[3] = bottom;
    p.bin = bin;
    p.pagesPerSheet = 1;
    std::strncpy(p.mediaType, media, sizeof p.mediaType - 1);
    return Add(p);
  }
  // The last page's share of its side: pages per sheet, their order and
  // page box, and the content size of a page fitted to its paper (flag
  // 0x80) when given.
  MetafileBuilder& Layout(uint8_t pagesPerSheet, uint8_t order = 0, uint8_t box = 0, int contentWidth = 0,
                          int contentHeight = 0) {
    MetPageHeader p{};
    char* at = &bytes_[pageStarts_.back()];
    std::memcpy(&p, at, sizeof p);
    p.pagesPerSheet = pagesPerSheet;
    p.pageOrder = order;
    p.pageBox = box;
    if (box) p.flags |= kPageBox;
    if (contentWidth > 0) p.flags |= 0x80, p.contentWidth = contentWidth, p.contentHeight = contentHeight;
    std::memcpy(at, &p, sizeof p);
    return *this;
  }
  // The last page's poster growth and its layout flags with the content
  // size (or zoom) they go with.
  MetafileBuilder& Poster(uint8_t growth) {
    return EditPage([&](MetPageHeader& p) { p.posterGrowth = growth; });
  }
  MetafileBuilder& Sizing(uint32_t flags, int contentWidth = 0, int contentHeight = 0) {
    return EditPage([&](MetPageHeader& p) {
      p.flags |= flags;
      p.contentWidth = contentWidth;
      p.contentHeight = contentHeight;
    });
  }
  template <class Edit>
  MetafileBuilder& EditPage(Edit edit) {
    MetPageHeader p{};
    char* at = &bytes_[pageStarts_.back()];
    std::memcpy(&p, at, sizeof p);
    edit(p);
    std::memcpy(at, &p, sizeof p);
    return *this;
  }
  MetafileBuilder& EndPage() {
    MetPageEnd e{};
    e.hdr = {kMetPageEnd, kPageEndSubtype, uint32_t(sizeof e)};
    return Add(e);
  }
  // An embedded recording (overlay id): its page size record, then what
  // is drawn until EndRecording.
  MetafileBuilder& BeginRecording(uint32_t id, int width, int height) {
    MetPageSize s{};
    s.hdr = {kMetPageSize, 0, uint32_t(sizeof s)};
    s.id = id;
    s.width = width;
    s.height = height;
    return Add(s);
  }
  MetafileBuilder& EndRecording() {
    MetRecordHeader e{kMetEnd, 0, kEndSize};
    return Add(e);
  }
  MetafileBuilder& Overlay(uint32_t id, int x, int y, uint32_t placement = 0) {
    MetOverlayRef r{};
    r.hdr = {kMetOverlayRef, 0, uint32_t(sizeof r)};
    r.id = id;
    r.placement = placement;
    r.x = x;
    r.y = y;
    return Add(r);
  }

  // Colours as records hold them: 0x80000000 | 0x00BBGGRR.
  static uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return kDirectColour | r | g << 8 | b << 16; }

  MetafileBuilder& SolidRect(int l, int t, int r, int b, uint32_t brush) {
    MetSolidRect s{};
    s.hdr = {kMetSolidRect, 0, uint32_t(sizeof s)};
    s.rect[0] = l;
    s.rect[1] = t;
    s.rect[2] = r;
    s.rect[3] = b;
    s.brush = brush;
    return Add(s);
  }
  MetafileBuilder& FillRect(int l, int t, int r, int b, uint32_t brush, uint32_t pen = 0, uint32_t clip = 0,
                            uint8_t rop = 13) {
    MetFillRect f{};
    f.hdr = {kMetFillRect, 0, uint32_t(sizeof f)};
    f.rect[0] = l;
    f.rect[1] = t;
    f.rect[2] = r;
    f.rect[3] = b;
    f.brush = brush;
    f.pen = pen;
    f.clip = clip;
    f.rop = f.rop2 = rop;
    return Add(f);
  }
  MetafileBuilder& Line(int x1, int y1, int x2, int y2, uint32_t pen, uint32_t clip = 0, uint8_t rop = 13) {
    MetLine l{};
    l.hdr = {kMetLine, 0, uint32_t(sizeof l)};
    l.x1 = x1;
    l.y1 = y1;
    l.x2 = x2;
    l.y2 = y2;
    l.pen = pen;
    l.clip = clip;
    l.rop = rop;
    return Add(l);
  }
  // A clip of rectangles within its bounds (none: the bounds alone; no
  // bounds given: those of the rectangles).
  MetafileBuilder& Clip(uint32_t id, const std::vector<std::vector<int32_t>>& rects, int32_t l = 0, int32_t t = 0,
                        int32_t r = 0, int32_t b = 0) {
    if (l == 0 && t == 0 && r == 0 && b == 0 && !rects.empty()) {
      l = t = INT32_MAX;
      r = b = INT32_MIN;
      for (const auto& rect : rects) {
        l = std::min(l, rect[0]);
        t = std::min(t, rect[1]);
        r = std::max(r, rect[2]);
        b = std::max(b, rect[3]);
      }
    }
    MetClipRects c{};
    c.hdr = {kMetClipRects, 0, uint32_t(sizeof c + 16 * rects.size())};
    c.id = id;
    c.bounds[0] = l;
    c.bounds[1] = t;
    c.bounds[2] = r;
    c.bounds[3] = b;
    c.count = uint32_t(rects.size());
    std::string body;
    for (const auto& rect : rects) body.append(reinterpret_cast<const char*>(rect.data()), 16);
    return Add(c, body);
  }
  MetafileBuilder& Pen(uint32_t id, uint32_t style, int width, uint32_t colour) {
    MetPen p{};
    p.hdr = {kMetPen, 0, uint32_t(sizeof p)};
    p.id = id;
    p.style = style;
    p.width = width;
    p.colour = colour;
    return Add(p);
  }
  // A point list of pieces (flags, points as x, y pairs).
  MetafileBuilder& PointList(uint32_t id, const std::vector<std::pair<uint16_t, std::vector<int32_t>>>& pieces) {
    std::string body;
    for (const auto& [flags, xy] : pieces) {
      const uint16_t head[2] = {flags, 0};
      const uint32_t count = uint32_t(xy.size() / 2);
      body.append(reinterpret_cast<const char*>(head), 4);
      body.append(reinterpret_cast<const char*>(&count), 4);
      body.append(reinterpret_cast<const char*>(xy.data()), xy.size() * 4);
    }
    MetPointList l{};
    l.hdr = {kMetPointList, 0, uint32_t(sizeof l + body.size())};
    l.id = id;
    l.pieces = uint32_t(pieces.size());
    // The bounds of the points: min x, min y, max x + 1, max y + 1.
    bool any = false;
    for (const auto& [flags, xy] : pieces)
      for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        l.bounds[0] = any ? std::min(l.bounds[0], xy[i]) : xy[i];
        l.bounds[1] = any ? std::min(l.bounds[1], xy[i + 1]) : xy[i + 1];
        l.bounds[2] = any ? std::max(l.bounds[2], xy[i] + 1) : xy[i] + 1;
        l.bounds[3] = any ? std::max(l.bounds[3], xy[i + 1] + 1) : xy[i + 1] + 1;
        any = true;
      }
    return Add(l, body);
  }
  MetafileBuilder& Poly(uint32_t list, uint32_t brush, uint32_t pen, uint8_t fillMode, uint32_t clip = 0,
                        uint8_t rop = 13) {
    MetPolyOutput p{};
    p.hdr = {kMetPolyOutput, 0, uint32_t(sizeof p)};
    p.pen = pen;
    p.brush = brush;
    p.clip = clip;
    p.pointList = list;
    p.rop = p.rop2 = rop;
    p.fillMode = fillMode;
    return Add(p);
  }
  MetafileBuilder& Raw(const std::string& data) {
    MetRecordHeader h{kMetRawData, 0, uint32_t(8 + data.size())};
    return Add(h, data);
  }
  // A record of any type with a payload.
  MetafileBuilder& Record(uint16_t type, uint16_t subtype, const std::string& payload) {
    MetRecordHeader h{type, subtype, uint32_t(8 + payload.size())};
    return Add(h, payload);
  }
  MetafileBuilder& EndJob(const std::string& endData = "") {
    MetJobEnd e{};
    e.hdr = {kMetJobEnd, kJobEndSubtype, uint32_t(sizeof e + endData.size())};
    e.dataSize = uint32_t(endData.size());
    return Add(e, endData);
  }

  const std::string& bytes() const { return bytes_; }
  const std::vector<uint32_t>& pageStarts() const { return pageStarts_; }

  template <class T>
  MetafileBuilder& Add(const T& record, const std::string& tail = "") {
    return Append(std::string(reinterpret_cast<const char*>(&record), sizeof record) + tail);
  }
  MetafileBuilder& Append(const std::string& raw) {
    bytes_ += raw;
    return *this;
  }

 private:
  std::string bytes_;
  std::vector<uint32_t> pageStarts_;
};

}  // namespace imetest
