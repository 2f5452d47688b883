// The driver as an application reaches it: a printer of a sample model set
// up by mfp-printer in a fresh root, documents drawn through the GDI
// layer's application calls, and the spool job or output file read back by
// the record-stream dump tool.
//
// The render program of a locally rendered job is the test stand-in
// (testspl, which hands the metafile's bytes back), so the spool job of a
// "FILE:" job holds the record stream again, and the print processor renders
// it on its way to the file, as it renders the jobs of spooled ports. The fax build's job functions
// reach the destinations sheet (answered by the tests' dialog driver) and
// the cover-page program of the build.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "fax_sheet_answers.h"

#include "metstream/reader.h"
#include "program_run.h"
#include "spool_test_support.h"
#include "win/gdi.h"
#include "win/printerdata.h"
#include "win/registry.h"

namespace imgdrv::hosttest {

// The sample models, the names of their printers (one with characters a
// command line would take apart) and what their job functions put at the
// job's start and end.
struct SampleModel {
  const char* model;      // as mfp-printer takes it
  const char* printer;    // the printer set up for it
  const char* jobText;    // found in the job data; null: the output-module data (endSize bytes)
  const char* endText;    // the end data; null: the output-module data again
  size_t endSize;
  // The whole job data, with "%s" for the document's title (null: not
  // compared).
  const char* wholeJobText = nullptr;
};
inline const SampleModel kSampleModels[] = {
    {"VERANTO7140", "Fax 7140", nullptr, nullptr, 4122},
    {"VERANTOC5200", "Colour \"C5200\" -o x", "@PJL JOB NAME=", "@PJL EOJ", 0},
    {"VERANTOP4100", "Laser P4100", "%!PS-Adobe-3.0", "", 1},
};
// The sample models of the printer build, whose printers run on drvui16.
inline const SampleModel kPrinterBuildModels[] = {
    {"VERANTOC7300", "Colour C7300", "@PJL JOB NAME=", "@PJL EOJ", 11,
     "@PJL JOB NAME=\"%s\"\r\n@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n"
     "@PJL SET MEDIATYPE=PLAIN\r\n@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=OFF\r\n"},
    {"VERANTOP6500", "PostScript P6500", "@PJL JOB NAME=", "@PJL EOJ", 11,
     "@PJL JOB NAME=\"%s\"\r\n@PJL SET RESOLUTION=600\r\n"},
    // The printer build's binary output-module record is 918 bytes.
    {"VERANTOC8800", "Image C8800", nullptr, nullptr, 918},
};
inline void PrintTo(const SampleModel& m, std::ostream* out) { *out << m.model; }

class HostFixture : public mfp::test::SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    renderPlan_ = root_ + "/render-plan.txt";
    renderLog_ = root_ + "/render.log";
    setenv("MFP_PATH", MFP_RENDER_DOUBLES_DIR, 1);
    setenv("MFP_RENDER_DOUBLE_PLAN", renderPlan_.c_str(), 1);
    RenderPlan("normal");
    MakeFolder("C:\\WINDOWS\\SYSTEM");
    // A fax job's destinations sheet chooses one person of the address book.
    sheet_.Answer(mfptest::ChooseNumbersFromTheBook({"5550123"}));
    previousDriver_ = mfp::SetDialogDriver(&sheet_);
    MakeFolder("C:\\TEMP");
    MakeFolder("C:\\OUT");
  }
  void TearDown() override {
    mfp::SetDialogDriver(previousDriver_);
    unsetenv("MFP_PATH");
    unsetenv("MFP_RENDER_DOUBLE_PLAN");
    unsetenv("MFP_RENDER_WINDOW_WAIT");
    SpoolFixture::TearDown();
  }

  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
  }
  void RenderPlan(const std::string& mode) { WriteText(renderPlan_, "log=" + renderLog_ + "\nmode=" + mode + "\n"); }
  std::string RenderLog() const { return mfp::test::ReadLinuxFile(renderLog_); }

  // A printer of `model` on `port`, set up by mfp-printer (with the text of
  // a driver INI when given), whose render program is the test stand-in.
  // The printer models render through the printer's output module (the
  // driver files name the fax build's).
  void SetUpPrinter(const char* printer, const char* model, const char* port, const std::string& ini = "") {
    std::vector<std::string> args{"add", printer, model, "--port", port};
    if (!ini.empty()) {
      const std::string path = root_ + "/driver.ini";
      WriteText(path, ini);
      args.insert(args.end(), {"--ini", path});
    }
    const auto r = mfp::test::RunBuiltProgram(root_, "mfp-printer", args);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    SetPrinterString(printer, "RenderExe", "TESTSPL.EXE");
    if (std::string(model) != kSampleModels[0].model) SetPrinterString(printer, "Ocm", "ocmprn.DLL");
  }
  static void SetPrinterString(const char* printer, const char* name, const std::string& value) {
    ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(printer), const_cast<LPSTR>(name), REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())), DWORD(value.size() + 1)),
              ERROR_SUCCESS);
  }
  // The printer keeps its printed jobs, so their record streams can be read
  // after the print processor has printed them.
  static void KeepPrintedJobs(const char* printer) {
    ChangePrinter(printer, [](PRINTER_INFO_2A& p) { p.Attributes |= PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS; });
  }
  // The printer names a print processor that is not installed: its jobs are
  // spooled and wait, and nothing renders them.
  static void HoldJobs(const char* printer) {
    ChangePrinter(printer, [](PRINTER_INFO_2A& p) { p.pPrintProcessor = const_cast<LPSTR>("NOPP"); });
  }
  template <class Change>
  static void ChangePrinter(const char* printer, Change change) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr));
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, info.data(), needed, &needed));
    change(*reinterpret_cast<PRINTER_INFO_2A*>(info.data()));
    EXPECT_TRUE(SetPrinterA(h, 2, info.data(), 0));
    ClosePrinter(h);
  }

  // The dump tool on a Linux file or a spool job ("--job N").
  mfp::test::ProgramResult Dump(const std::vector<std::string>& args) {
    return mfp::test::RunBuiltProgram(root_, "metdump", args);
  }

  // The data of the one job in the queue ("" when there is not exactly one).
  std::string JobData() {
    const auto jobs = Jobs();
    return jobs.size() == 1 ? Read(jobs[0].dataFile.c_str()) : "";
  }

  // The metafiles left in the temporary folders the driver may choose.
  std::vector<std::string> LeftMetafiles() {
    std::vector<std::string> left;
    for (const char* folder : {"C:\\TEMP", "C:\\WINDOWS"})
      for (const std::string& name : FolderFiles(folder))
        if (name.rfind("QLIMG", 0) == 0) left.push_back(name);
    return left;
  }

  std::string renderPlan_, renderLog_;
  mfptest::FaxSheetAnswers sheet_;
  mfp::DialogDriver* previousDriver_ = nullptr;
};

// Drawing on a page: a little of everything.
inline void DrawPage(HDC dc) {
  Rectangle(dc, 100, 100, 600, 400);
  MoveToEx(dc, 50, 50, nullptr);
  LineTo(dc, 700, 500);
  Ellipse(dc, 200, 600, 500, 800);
  const char text[] = "Page of the host test";
  TextOutA(dc, 120, 450, text, int(sizeof text - 1));
}

// A document of `pages` pages. 1, or where it failed: -1 StartDoc, -2
// StartPage, -3 EndPage, -4 EndDoc.
inline int PrintDocument(HDC dc, const char* title, const char* output, int pages) {
  DOCINFOA doc{int(sizeof(DOCINFOA)), title, output, nullptr, 0};
  if (StartDoc(dc, &doc) <= 0) return -1;
  for (int p = 0; p < pages; ++p) {
    if (StartPage(dc) <= 0) return -2;
    DrawPage(dc);
    if (EndPage(dc) <= 0) return -3;
  }
  return EndDoc(dc) > 0 ? 1 : -4;
}

inline metstream::Stream Parse(const std::string& bytes) {
  return metstream::ParseStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The record of `type` (the first), as its layout, and the bytes behind
// its fixed part.
template <class T>
T RecordOf(const metstream::Stream& s, uint16_t type) {
  for (const metstream::Record& r : s.records)
    if (!r.magic() && r.baseType() == type) return metstream::RecordAs<T>(r);
  return T{};
}
inline std::string DataOf(const metstream::Stream& s, uint16_t type, size_t fixed) {
  for (const metstream::Record& r : s.records)
    if (!r.magic() && r.baseType() == type) return std::string(reinterpret_cast<const char*>(r.bytes) + fixed, r.length - fixed);
  return "(none)";
}

// Pages with content (blank sides and covers the settings add carry no
// layout flags).
inline size_t ContentPages(const metstream::Stream& s) {
  size_t n = 0;
  for (const metstream::Record& r : s.records)
    if (!r.magic() && r.baseType() == metstream::kMetPageHeader &&
        (metstream::RecordAs<metstream::MetPageHeader>(r).flags & (0x2000 | 0x10000)))
      ++n;
  return n;
}

}  // namespace imgdrv::hosttest
