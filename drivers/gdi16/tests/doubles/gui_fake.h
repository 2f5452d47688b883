// A user-interface module played by the test: the GUI functions the driver
// binds, answering from values the test sets, and the job functions
// answering as the test scripts them. It is put in place of the module's
// table with SetGuiApi, and counts what the driver asked.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui_link.h"
#include "win/handles.h"
#include "win/windowsx.h"

namespace imgdrv::test {

class GuiFake {
 public:
  static constexpr WORD kPrivateSize = 64;
  static constexpr SHORT kA4 = 9, kLetter = 1;

  GuiFake() {
    current_ = this;
    values[kValResolution] = 300;
    values[kValDefaultPaper] = kA4;
    values[kValDefaultSource] = 7;
    // A4 and Letter at 300 dpi, portrait; 50 pixels of offset on each side.
    pages[kA4] = POINT{2480, 3508};
    pages[kLetter] = POINT{2550, 3300};
    offset = POINT{50, 50};
    BindTable();
    SetGuiApi(&table);
  }
  ~GuiFake() {
    SetGuiApi(nullptr);
    current_ = nullptr;
  }
  GuiFake(const GuiFake&) = delete;
  GuiFake& operator=(const GuiFake&) = delete;

  // GUIGETVALUE answers by selector (0 for any other; selector 0 is the
  // private size).
  std::map<DWORD, LONG_PTR> values;
  // GUIGETPHYSPAGESIZE by paper (portrait; landscape turns it).
  std::map<SHORT, POINT> pages;
  POINT offset{};
  LONG copies = 32767, duplex = 1;
  std::vector<WORD> bins = {7, 1, 2};

  // The job functions; each may be replaced by the test. By default a job
  // starts with `jobData`, every page is one page per sheet, and the job
  // ends with `endData`, all answered as the fax build does.
  std::string jobData = "JOB", endData = "END";
  std::function<int(JOBINFO*, LPBYTE, MAKEOVL*)> startJob = [this](JOBINFO* job, LPBYTE out, MAKEOVL*) {
    return Place(jobData, out, job) ? JOB_STARTED : JOB_GROW_BUFFER;
  };
  std::function<int(PGINFO*)> startPage = [](PGINFO* page) {
    page->dwDataSize = 0;
    return JOB_DONE;
  };
  std::function<int(ENDINFO*, LPBYTE)> endJob = [this](ENDINFO* end, LPBYTE out) {
    return Place(endData, out, end) ? JOB_DONE : JOB_GROW_BUFFER;
  };
  // GUISTARTJOBPJL and GUIPROMPT, when exported (below).
  std::function<LONG(LPSTR)> startJobPjl;
  std::function<LONG(LPVOID record, GUIADDPAGEPROC)> prompt;

  // Calls seen.
  int startJobCalls = 0, startPageCalls = 0, endJobCalls = 0, pjlCalls = 0, setPrinterDataCalls = 0,
      cleanUpCalls = 0;
  std::vector<DWORD> startJobRooms, endJobRooms, startPageRooms;  // dwDataSize handed in
  std::vector<DWORD> asked;  // GUIGETVALUE selectors
  bool Asked(DWORD selector) const { return std::find(asked.begin(), asked.end(), selector) != asked.end(); }

  // Copies `data` into a buffer whose room is the job record's dwDataSize:
  // true when it fits (dwDataSize becomes its length), else false with the
  // size needed there. (The records are packed: their fields are copied,
  // never referred to.)
  template <class Record>
  static bool Place(const std::string& data, LPBYTE out, Record* record) {
    const DWORD room = record->dwDataSize;
    record->dwDataSize = DWORD(data.size());
    if (data.size() > room) return false;
    std::memcpy(out, data.data(), data.size());
    return true;
  }
  // A buffer the driver handed in a record's slot.
  template <class T>
  static T* Slot(DWORD slot) {
    return static_cast<T*>(mfp::ResolveSlot(slot));
  }

  GuiApi table;

 private:
  static GuiFake& F() { return *current_; }

  void BindTable() {
    table.GetValue = [](DWORD selector, LPDDIGUIINFO) -> LONG_PTR {
      F().asked.push_back(selector);
      if (selector == kValPrivateSize) return kPrivateSize;
      auto it = F().values.find(selector);
      return it == F().values.end() ? 0 : it->second;
    };
    table.GetPhysPageSize = [](LPDDIGUIINFO, SHORT paper, SHORT orientation, LPPOINT size) -> LONG {
      auto it = F().pages.find(paper < 0 ? SHORT(-paper) : paper);
      if (it == F().pages.end()) return 0;
      *size = orientation == DMORIENT_LANDSCAPE ? POINT{it->second.y, it->second.x} : it->second;
      return 1;
    };
    table.GetPrintingOffset = [](LPDDIGUIINFO, SHORT, SHORT, LPPOINT offset) -> LONG {
      *offset = F().offset;
      return 1;
    };
    table.Modify = [](LPDDIGUIINFO, LPDDIGUIINFO) -> LONG { return 1; };
    table.Defaults = [](LPVOID, LPVOID) -> LONG { return 1; };
    table.GetPrinterData = [](LPCSTR, QLDEVMODE*, LPVOID) -> LONG { return 0; };
    table.SetPrinterData = [](LPCSTR, const QLDEVMODE*) -> LONG {
      ++F().setPrinterDataCalls;
      return 1;
    };
    table.GetPrinterModel = [](LPSTR path, LPCSTR, LPSTR model) -> LONG {
      std::strcpy(path, "C:\\WINDOWS\\SYSTEM\\TEST.XPI");
      std::strcpy(model, "Test Model");
      return 1;
    };
    table.PrinterData = [](LPVOID, LPVOID, LPVOID, LPVOID) -> LONG { return 1; };
    table.Copies = [](LPDDIGUIINFO) -> LONG { return F().copies; };
    table.Duplex = [](LPDDIGUIINFO) -> LONG { return F().duplex; };
    table.Bins = [](LPDDIGUIINFO, LPVOID out) -> LONG {
      if (out) std::memcpy(out, F().bins.data(), F().bins.size() * sizeof(WORD));
      return LONG(F().bins.size());
    };
    table.BinNames = [](LPDDIGUIINFO, LPVOID out) -> LONG {
      if (out) {
        auto* names = static_cast<char*>(out);
        for (size_t i = 0; i < F().bins.size(); ++i)
          std::snprintf(names + 24 * i, 24, "Bin %u", unsigned(F().bins[i]));
      }
      return LONG(F().bins.size());
    };
    table.Papers = [](LPDDIGUIINFO, LPVOID) -> LONG { return LONG(F().pages.size()); };
    table.StartJob = [](DDIGUIINFO*, DEVMODE*, LPCSTR, LPCSTR, LPVOID out, MAKEOVL* makeOvl, JOBINFO* job) {
      ++F().startJobCalls;
      F().startJobRooms.push_back(DWORD(job->dwDataSize));
      return F().startJob(job, static_cast<LPBYTE>(out), makeOvl);
    };
    table.StartPage = [](DDIGUIINFO*, DEVMODE*, PGINFO* page) {
      ++F().startPageCalls;
      F().startPageRooms.push_back(DWORD(page->dwDataSize));
      return F().startPage(page);
    };
    table.EndJob = [](DDIGUIINFO*, DEVMODE*, LPVOID out, ENDINFO* end) {
      ++F().endJobCalls;
      F().endJobRooms.push_back(DWORD(end->dwDataSize));
      return F().endJob(end, static_cast<LPBYTE>(out));
    };
  }

 public:
  // The printer build's GUISTARTJOBPJL, exported from now on.
  void ExportStartJobPjl(std::function<LONG(LPSTR)> f) {
    startJobPjl = std::move(f);
    table.StartJobPjl = [](LPDDIGUIINFO, DEVMODE*, LPCSTR, LPSTR buffer) -> LONG {
      ++F().pjlCalls;
      return F().startJobPjl(buffer);
    };
  }
  // The sheet functions GUIPROMPT and GUICLEANUPPROMPT, exported from now
  // on; GUICLEANUPPROMPT frees the record, as the sheet instance does.
  void ExportPrompt(std::function<LONG(LPVOID record, GUIADDPAGEPROC)> f) {
    prompt = std::move(f);
    table.Prompt = [](HWND, LPVOID record, LPDDIGUIINFO, GUIADDPAGEPROC addPage, LPARAM, SHORT, SHORT) -> LONG {
      return F().prompt(record, addPage);
    };
    table.CleanUpPrompt = [](LPVOID record, LPDDIGUIINFO) -> LONG {
      ++F().cleanUpCalls;
      GlobalFreePtr(record);
      return 1;
    };
  }

 private:
  static inline GuiFake* current_ = nullptr;
};

}  // namespace imgdrv::test
