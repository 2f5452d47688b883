// The driver's entries called as GDI calls them, with the user-interface
// module played by the test (GuiFake), a printer of the driver on a port
// of the spooler, and the spool job's record stream read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "gui_fake.h"
#include "metstream/reader.h"
#include "win/ddihost.h"

namespace imgdrv::test {

class DriverFixture : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    gui_ = std::make_unique<GuiFake>();
    AddPrinter("LPT1:");
    SetDependentFiles({"TEST.XPI", "FAX.DRV", "FAXSPL.EXE", "FAXO.DLL", "IMGENGINE.DLL", "IMGCORE32.DLL"});
  }
  void TearDown() override {
    Disable();
    gui_.reset();
    DeviceFixture::TearDown();
  }

  // ENABLE's two calls as GDI makes them: the capability block, then the
  // device record. Answers ENABLE's last answer.
  int Enable(const char* port = "LPT1:", const DEVMODE* devMode = nullptr) {
    Disable();
    const int inquired = ENABLE(&info_, ENABLE_INQUIREINFO, kPrinter, port, devMode);
    if (inquired != int(sizeof(GDIINFO))) return inquired;
    record_ = ZeroedRecord(info_.dpDEVICEsize);
    enabled_ = true;
    return ENABLE(record_.data(), 0, kPrinter, port, devMode);
  }
  void Disable() {
    if (enabled_) DISABLE(record_.data());
    enabled_ = false;
  }
  PDEVICE* Dev() { return reinterpret_cast<PDEVICE*>(record_.data()); }

  // Zero-filled bytes for a device record, aligned as GDI aligns them.
  static std::vector<std::max_align_t> ZeroedRecord(size_t size) {
    std::vector<std::max_align_t> record(size / sizeof(std::max_align_t) + 1);
    std::memset(static_cast<void*>(record.data()), 0, record.size() * sizeof(std::max_align_t));
    return record;
  }

  int Control(WORD escape, const void* in = nullptr, void* out = nullptr) {
    return CONTROL(record_.data(), escape, const_cast<void*>(in), out);
  }
  int StartDoc(const char* name = "Document", const char* output = nullptr) {
    DOCINFOA doc{int(sizeof(DOCINFOA)), name, output, nullptr, 0};
    return Control(STARTDOC, name, &doc);
  }
  // A page as GDI makes it without banding.
  int Page() { return Control(NEWFRAME); }

  // The record stream of the one job in the spool queue ("" when there is
  // none).
  std::string Stream() {
    const auto jobs = Jobs();
    if (jobs.size() != 1) return "";
    return Read(jobs[0].dataFile.c_str());
  }
  static metstream::Stream Parse(const std::string& bytes) {
    return metstream::ParseStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  // The record of `type` (the n-th of them), as its layout.
  template <class T>
  static T RecordOf(const std::string& bytes, uint16_t type, size_t n = 0) {
    for (const metstream::Record& r : Parse(bytes).records)
      if (!r.magic() && r.baseType() == type && n-- == 0) return metstream::RecordAs<T>(r);
    return T{};
  }
  // The bytes behind a record's fixed part (job data, end data, page data).
  static std::string DataOf(const std::string& bytes, uint16_t type, size_t fixed, size_t n = 0) {
    for (const metstream::Record& r : Parse(bytes).records) {
      if (r.magic() || r.baseType() != type) continue;
      if (n-- == 0) return std::string(reinterpret_cast<const char*>(r.bytes) + fixed, r.length - fixed);
    }
    return "(none)";
  }
  static std::vector<uint16_t> Types(const std::string& bytes) {
    std::vector<uint16_t> types;
    for (const metstream::Record& r : Parse(bytes).records) types.push_back(r.magic() ? 0 : r.baseType());
    return types;
  }

  std::unique_ptr<GuiFake> gui_;
  GDIINFO info_{};
  std::vector<std::max_align_t> record_;
  bool enabled_ = false;
};

}  // namespace imgdrv::test
