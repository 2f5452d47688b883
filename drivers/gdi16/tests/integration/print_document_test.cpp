// Documents printed through the application GDI to printers of the sample
// models: on a spooled port the spool job holds the record stream; on a
// "FILE:" port the job is rendered locally (the render program's stand-in
// hands the metafile's bytes back, so the spool job holds the stream again).
// Both are read back by the dump tool.
#include "host_fixture.h"

namespace imgdrv::hosttest {
namespace {

using namespace metstream;

class PrintDocumentTest : public HostFixture, public ::testing::WithParamInterface<SampleModel> {
 protected:
  // What every job of the model holds: the magic record, the job header
  // with the module's job data, two pages with content (and the blank
  // sides the settings add), the job end with the module's end data.
  void ExpectJob(const std::string& bytes, const char* title) {
    const SampleModel& m = GetParam();
    const Stream s = Parse(bytes);
    EXPECT_TRUE(s.problems.empty()) << s.problems[0].text;
    ASSERT_EQ(s.kind, StreamKind::kJob);
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(ContentPages(s), 2u);
    const std::string jobData = DataOf(s, kMetJobHeader, kJobHeaderFixed);
    if (m.jobText) {
      EXPECT_NE(jobData.find(m.jobText), std::string::npos) << jobData;
      if (std::string(m.jobText).find("NAME") != std::string::npos) {
        EXPECT_NE(jobData.find(title), std::string::npos) << jobData;
      }
    } else {
      EXPECT_EQ(jobData.size(), m.endSize);
    }
    if (m.wholeJobText) {
      std::string whole = m.wholeJobText;
      whole.replace(whole.find("%s"), 2, title);
      EXPECT_EQ(jobData, whole + '\0');
    }
    // The end data the module placed (it answers 0 when it placed them).
    const std::string endData = DataOf(s, kMetJobEnd, kJobEndFixed);
    if (m.endText) {
      EXPECT_EQ(endData.find(m.endText), 0u) << endData;
      if (m.endSize) {
        EXPECT_EQ(endData.size(), m.endSize);
      }
    } else {
      EXPECT_EQ(endData.size(), m.endSize);
    }
    EXPECT_EQ(RecordOf<MetJobHeader>(s, kMetJobHeader).copies, 1);
  }
};

TEST_P(PrintDocumentTest, ASpooledPortGetsTheRecordStream) {
  const SampleModel& m = GetParam();
  SetUpPrinter(m.printer, m.model, "LPT1:");
  KeepPrintedJobs(m.printer);
  HDC dc = CreateDC(nullptr, m.printer, nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  EXPECT_EQ(PrintDocument(dc, "Spooled", nullptr, 2), 1);
  EXPECT_TRUE(DeleteDC(dc));

  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].datatype, "QUMF");
  EXPECT_EQ(jobs[0].document, "Spooled");
  EXPECT_EQ(jobs[0].state, mfp::SpoolJobState::Printed);  // by the print processor
  ExpectJob(JobData(), "Spooled");
  // The dump tool finds the framing whole, and each spooler page holds one
  // page of the stream.
  const auto r = Dump({"--quiet", "--job", std::to_string(jobs[0].id)});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(", ended, 0 problem(s)"), std::string::npos) << r.out;
  EXPECT_EQ(jobs[0].pages.size(), Parse(JobData()).pages);
  EXPECT_TRUE(RenderLog().empty());  // no render program for a spooled port
}

TEST_P(PrintDocumentTest, AFilePortIsRenderedLocally) {
  const SampleModel& m = GetParam();
  SetUpPrinter(m.printer, m.model, "FILE:");
  KeepPrintedJobs(m.printer);
  HDC dc = CreateDC(nullptr, m.printer, nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  EXPECT_EQ(PrintDocument(dc, "Local", "C:\\OUT\\doc.prn", 2), 1);
  EXPECT_TRUE(DeleteDC(dc));

  // The stand-in handed the metafile back: the job holds the stream, and
  // the print processor printed it into the document's output file.
  const std::string data = JobData();
  ExpectJob(data, "Local");
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].port, "C:\\OUT\\doc.prn");  // the document's output name
  EXPECT_EQ(jobs[0].state, mfp::SpoolJobState::Printed);
  const auto r = Dump({Linux(jobs[0].dataFile.c_str())});
  EXPECT_EQ(r.code, 0) << r.out << r.err;

  // The program got the printer's name as one argument whatever it holds,
  // and the metafile as the last; at the end it was told the stream's
  // whole length, the job end record included.
  const std::string log = RenderLog();
  EXPECT_NE(log.find(std::string("\narg=-p\narg=") + m.printer + "\narg=-j\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\narg=C:\\TEMP\\QLIMG"), std::string::npos) << log;
  EXPECT_NE(log.find("\nend " + std::to_string(data.size()) + "\n"), std::string::npos) << log;
  EXPECT_TRUE(LeftMetafiles().empty());
}

TEST_P(PrintDocumentTest, AnAbortedDocumentLeavesNothing) {
  const SampleModel& m = GetParam();
  for (const char* port : {"LPT1:", "FILE:"}) {
    const bool local = std::string(port) == "FILE:";
    const std::string printer = std::string(local ? "File " : "Spool ") + m.printer;
    SetUpPrinter(printer.c_str(), m.model, port);
    HDC dc = CreateDC(nullptr, printer.c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr) << GetLastError();
    DOCINFOA doc{int(sizeof(DOCINFOA)), "Aborted", local ? "C:\\OUT\\a.prn" : nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawPage(dc);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_EQ(Jobs().size(), 1u) << port;
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_TRUE(Jobs().empty()) << port;  // deleted, nothing of it printed
    EXPECT_TRUE(LeftMetafiles().empty()) << port;
    EXPECT_FALSE(Exists("C:\\OUT\\a.prn"));
    EXPECT_TRUE(DeleteDC(dc));
  }
  EXPECT_NE(RenderLog().find("\ncancel "), std::string::npos) << RenderLog();  // the program was stopped
}

INSTANTIATE_TEST_SUITE_P(SampleModels, PrintDocumentTest, ::testing::ValuesIn(kSampleModels),
                         [](const auto& info) { return std::string(info.param.model); });
INSTANTIATE_TEST_SUITE_P(PrinterBuildModels, PrintDocumentTest, ::testing::ValuesIn(kPrinterBuildModels),
                         [](const auto& info) { return std::string(info.param.model); });

// The PJL job line names the document; without a name there is no line,
// and a name given empty is still given.
TEST_F(HostFixture, ADocumentWithoutANameGetsNoPjlJobLine) {
  const SampleModel& m = kSampleModels[1];
  ASSERT_NE(m.jobText, nullptr);
  SetUpPrinter(m.printer, m.model, "LPT1:");
  KeepPrintedJobs(m.printer);
  struct Case {
    const char* name;
    const char* jobLine;  // null: none
  };
  for (const Case& c : {Case{nullptr, nullptr}, Case{"", "@PJL JOB NAME=\"\"\r\n"}, Case{"Named", "@PJL JOB NAME=\"Named\"\r\n"}}) {
    HDC dc = CreateDC(nullptr, m.printer, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA doc{int(sizeof(DOCINFOA)), c.name, nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(DeleteDC(dc));
    const std::string text = DataOf(Parse(JobData()), metstream::kMetJobHeader, metstream::kJobHeaderFixed);
    const std::string name = c.name ? c.name : "(null)";
    if (c.jobLine) {
      EXPECT_EQ(text.find(c.jobLine), 0u) << name << ": " << text;
    } else {
      EXPECT_EQ(text.find("@PJL JOB"), std::string::npos) << name << ": " << text;
      EXPECT_EQ(text.find("@PJL SET "), 0u) << name << ": " << text;
    }
    for (const auto& job : Jobs()) mfp::DeleteSpoolJob(job.id);
  }
}

}  // namespace
}  // namespace imgdrv::hosttest
