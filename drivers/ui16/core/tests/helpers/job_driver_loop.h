// Plays the printer driver's side of the job functions with its
// call-and-retry rules:
//  - GUISTARTJOB and GUIENDJOB are called again while they answer 2, with
//    the buffer grown to the size asked for; a 2 that asks for no more room
//    than the buffer has ends the call as a failure;
//  - GUISTARTPAGE gets a fresh page record each time (the page's bin and
//    paper, one page per sheet), is called again on 2 with a grown buffer
//    (not larger, or 65536 bytes and more, is a failure), and a blank side
//    (sPPS 0) is followed by another call for the same document page.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "slot_buffer.h"
#include "ui16/job.h"

namespace jobtest {

// What one GUISTARTPAGE call decided.
struct Side {
  SHORT bin = 0, paper = 0, pps = 0, pageBox = 0, repeat = 0, pageOrder = 0, target = 0, posterGrowth = 0;
  std::string media;
  DWORD exceptions = 0;
  DWORD dataSize = 0;
  bool blank() const { return pps == 0; }
};

// A side as the tables of the tests write it: "B" blank, "P" content, then
// bin and paper, pages per sheet, the media name when there is one, the
// scaling kind ("t1") and "repeat".
inline std::string Describe(const Side& s) {
  std::string d = std::string(s.blank() ? "B " : "P ") + std::to_string(s.bin) + " " + std::to_string(s.paper);
  if (!s.blank()) d += " x" + std::to_string(s.pps);
  if (!s.media.empty()) d += " " + s.media;
  if (s.target) d += " t" + std::to_string(s.target);
  if (s.repeat) d += " repeat";
  return d;
}

class DriverLoop {
 public:
  static const int kRefused = -100;  // a 2 that asked for no more room

  explicit DriverLoop(QLDEVMODE* record) : record_(record), io_(528), wm_(8 * sizeof(WMINFO)), data_(8192) {}

  // STARTDOC: the job record as the driver fills it, GUISTARTJOB until it
  // stops answering 2. `room` is the job data buffer's first size.
  int StartDoc(const char* docName, DWORD room = 8192, MAKEOVL* makeOvl = nullptr, DWORD colorInfo = 0) {
    data_.Resize(room);
    job = JOBINFO{};
    job.sSize = sizeof(JOBINFO);
    job.lpIO = io_.slot;
    job.lpWM = wm_.slot;
    job.lpColorInfo = colorInfo;
    job.cReserved[0] = 8;  // WMINFO entries
    for (;;) {
      job.dwDataSize = DWORD(data_.bytes.size());
      const int answer = GUISTARTJOB(&record_->gui, &record_->dm, docName, record_->dm.dmDeviceName,
                                     data_.bytes.data(), makeOvl, &job);
      ++startCalls;
      if (answer != JOB_GROW_BUFFER) {
        if (answer == JOB_STARTED) header.assign(data_.bytes.begin(), data_.bytes.begin() + job.dwDataSize);
        return answer;
      }
      if (job.dwDataSize <= data_.bytes.size()) return kRefused;
      data_.Resize(job.dwDataSize);
    }
  }

  // One document page: every side decided until the first with content.
  std::vector<Side> Page() {
    std::vector<Side> out;
    for (int calls = 0; calls < 16; ++calls) {
      Side side;
      if (!StartPage(&side)) return out;
      out.push_back(side);
      sides.push_back(side);
      if (!side.blank()) return out;
    }
    ADD_FAILURE() << "GUISTARTPAGE keeps answering blank sides";
    return out;
  }

  // `count` document pages; the descriptions of all their sides.
  std::vector<std::string> Pages(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
      for (const Side& s : Page()) out.push_back(Describe(s));
    return out;
  }

  // ENDDOC: GUIENDJOB until it stops answering 2.
  int EndDoc(DWORD room = 8192) {
    data_.Resize(room);
    end = ENDINFO{};
    end.sSize = sizeof(ENDINFO);
    for (;;) {
      end.sBin = record_->dm.dmDefaultSource;
      end.sPaper = record_->dm.dmPaperSize;
      end.dwDataSize = DWORD(data_.bytes.size());
      const int answer = GUIENDJOB(&record_->gui, &record_->dm, data_.bytes.data(), &end);
      ++endCalls;
      if (answer != JOB_GROW_BUFFER) {
        if (answer == JOB_DONE) endData.assign(data_.bytes.begin(), data_.bytes.begin() + end.dwDataSize);
        return answer;
      }
      if (end.dwDataSize <= data_.bytes.size()) return kRefused;
      data_.Resize(end.dwDataSize);
    }
  }

  void ShrinkPageBuffer(DWORD room) { data_.Resize(room); }

  JOBINFO job{};
  ENDINFO end{};
  std::vector<BYTE> header, endData;
  std::vector<Side> sides;
  std::vector<BYTE> lastSheetData;
  int startCalls = 0, pageCalls = 0, endCalls = 0;
  INCOVL* overlay() { return io_.As<INCOVL>(); }
  WMINFO* watermark() { return wm_.As<WMINFO>(); }

 private:
  bool StartPage(Side* side) {
    for (;;) {
      PGINFO pg{};
      pg.sSize = sizeof(PGINFO);
      pg.sBin = record_->dm.dmDefaultSource;
      pg.sPaper = record_->dm.dmPaperSize;
      pg.sPPS = 1;
      pg.lpPageFeatures = data_.slot;
      pg.dwDataSize = DWORD(data_.bytes.size());
      pg.cReservedMT[0] = 0xFF;
      const int answer = GUISTARTPAGE(&record_->gui, &record_->dm, &pg);
      ++pageCalls;
      if (answer == JOB_GROW_BUFFER) {
        if (pg.dwDataSize <= data_.bytes.size() || pg.dwDataSize >= 65536) {
          ADD_FAILURE() << "GUISTARTPAGE asked for " << pg.dwDataSize << " bytes";
          return false;
        }
        data_.Resize(pg.dwDataSize);
        continue;
      }
      EXPECT_EQ(answer, JOB_DONE);
      side->bin = pg.sBin;
      side->paper = pg.sPaper;
      side->pps = pg.sPPS;
      side->pageBox = pg.bPageBox;
      side->repeat = pg.bRepeat;
      side->pageOrder = pg.sPageOrder;
      side->target = pg.sTarget;
      side->posterGrowth = pg.sPosterGrowth;
      side->media.assign(pg.cMediaType, strnlen(pg.cMediaType, sizeof pg.cMediaType));
      side->exceptions = pg.dwExceptions;
      side->dataSize = pg.dwDataSize;
      lastSheetData.assign(data_.bytes.begin(), data_.bytes.begin() + pg.dwDataSize);
      return true;
    }
  }

  QLDEVMODE* record_;
  SlotBuffer io_, wm_, data_;
};

}  // namespace jobtest
