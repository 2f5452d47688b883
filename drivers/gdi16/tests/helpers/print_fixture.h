// Documents printed through the application GDI on a printer of a sample
// model, and the drawing records of their spool jobs.
#pragma once

#include <string>
#include <vector>

#include "host_fixture.h"

namespace imgdrv::hosttest {

using namespace metstream;

class PrintFixture : public HostFixture {
 protected:
  // A printer of `model` and a device context on it; its jobs stay queued
  // after the print processor printed them, so that their streams are read.
  void SetUpDc(const char* printer, const char* model, const std::string& ini = "") {
    SetUpPrinter(printer, model, "LPT1:", ini);
    KeepPrintedJobs(printer);
    dc_ = CreateDC(nullptr, printer, nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
  }
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
    HostFixture::TearDown();
  }
  // A document whose pages `page` draws; the job's stream.
  template <class F>
  Stream Print(int pages, F&& page) {
    DOCINFOA doc{int(sizeof(DOCINFOA)), "Drawing", nullptr, nullptr, 0};
    EXPECT_GT(StartDoc(dc_, &doc), 0);
    for (int p = 0; p < pages; ++p) {
      EXPECT_GT(StartPage(dc_), 0);
      page(p);
      EXPECT_GT(EndPage(dc_), 0);
    }
    EXPECT_GT(EndDoc(dc_), 0);
    bytes_ = JobData();
    return Parse(bytes_);
  }
  // The drawing records of content page `n` (blank sides and covers the
  // settings add carry no layout flags).
  static std::vector<Record> PageDrawing(const Stream& s, size_t n) {
    std::vector<Record> out;
    size_t page = 0;
    bool in = false;
    for (const Record& r : s.records) {
      if (r.magic()) continue;
      if (r.baseType() == kMetPageHeader && (RecordAs<MetPageHeader>(r).flags & (0x2000 | 0x10000))) in = page++ == n;
      else if (r.baseType() == kMetPageHeader) in = false;
      else if (r.baseType() == kMetPageEnd) in = false;
      else if (in && r.baseType() >= kMetText && r.baseType() <= kMetClipPath) out.push_back(r);
    }
    return out;
  }
  static size_t CountOf(const std::vector<Record>& records, uint16_t type) {
    size_t n = 0;
    for (const Record& r : records) n += r.baseType() == type;
    return n;
  }
  template <class T>
  static std::vector<T> All(const std::vector<Record>& records, uint16_t type) {
    std::vector<T> out;
    for (const Record& r : records)
      if (r.baseType() == type) out.push_back(RecordAs<T>(r));
    return out;
  }
  std::string Problems(const Stream& s) {
    std::string all;
    for (const Problem& p : s.problems) all += p.text + ";";
    return all;
  }

  HDC dc_ = nullptr;
  std::string bytes_;
};

}  // namespace imgdrv::hosttest
