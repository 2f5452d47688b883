// The whole print road to a network printer: a document written through
// the spooler's 32-bit calls to a printer on a TCP/IP port, queued,
// delivered through the TCP/IP port monitor the spooler loads itself, and
// taken by a real peer on 127.0.0.1 at a free port: socat as a RAW device,
// LPRng's lpd as an LPD server. A port that is down fails the job, which
// stays queued with a readable status and is sent when resent.
#include <cstdio>

#include "lprng_server.h"
#include "portmon_support.h"
#include "printer_support.h"
#include "win/spooler.h"
#include "win/wsaerrors.h"

namespace portmon_test {
namespace {

class PrintRoadTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    // Ports this test adds to WIN.INI are seen at once, not at the list's
    // next refresh.
    SetSetting("RefreshInterval", 0);
  }
  void TearDown() override {
    device_.Kill();
    lprng_.Stop();
    MonitorTest::TearDown();
  }

  // A printer on `port` that takes RAW documents.
  static void AddPrinterOn(const char* printer, const char* port) {
    ASSERT_TRUE(portmon_test::AddPrinterOn(printer, port)) << GetLastError();
  }

  struct Printed {
    DWORD job = 0;    // the spooler's job id
    DWORD error = 0;  // EndDocPrinter's error (0: delivered)
  };
  // One document in pieces as a program writes it; EndDocPrinter delivers it.
  static Printed PrintDocument(const char* printer, const std::string& data, const char* document) {
    Printed printed;
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr));
    DOC_INFO_1A doc = {const_cast<LPSTR>(document), nullptr, const_cast<LPSTR>("RAW")};
    printed.job = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(printed.job, 0u);
    for (const std::string& piece : Pieces(data, {4096, 70000, 1})) {
      DWORD written = 0;
      EXPECT_TRUE(WritePrinter(h, const_cast<char*>(piece.data()), static_cast<DWORD>(piece.size()), &written));
      EXPECT_EQ(written, piece.size());
    }
    if (!EndDocPrinter(h)) printed.error = GetLastError();
    ClosePrinter(h);
    return printed;
  }

  static bool Queued(DWORD job, mfp::SpoolJobInfo& info) { return mfp::GetSpoolJob(job, info); }

  // What the RAW device recorded once its connection ended.
  std::string Recorded() {
    EXPECT_TRUE(device_.Wait(10000)) << "the device's connection did not end";
    return mfp::test::ReadWholeFile(root_ + "/device.bin");
  }

  void StartDevice(uint16_t port) { ASSERT_TRUE(StartRawSink(device_, port, root_ + "/device.bin")); }
  void StartLprng(uint16_t port) {
    std::string why;
    ASSERT_TRUE(lprng_.Start(root_ + "/lprng", port, {"lp"}, &why)) << why;
  }

  // An LPR port to queue "lp" at 127.0.0.1, byte counting; the server's
  // port is the monitor's setting (the entry's number is that of the RAW
  // field, which LPR does not use, as ports made by the dialog keep it).
  static void AddLprPort(const char* name, uint16_t serverPort, bool formatted = false) {
    WriteProfileString("TCPIPPorts", name, formatted ? "127.0.0.1,1,9100,1,lp,1," : "127.0.0.1,1,9100,1,lp,");
    SetSetting("LprPort", serverPort);
  }

  // Checks a job LPRng took: every line of the control file arrived (so its
  // byte count was right) and the data file holds the document exactly.
  void ExpectLprJob(const LprngServer::StoredJob& stored, DWORD job, const std::string& document,
                    const std::string& data, const char* format = "l") {
    const std::string host = LprHost();
    const std::string number = stored.hold.count("number") ? stored.hold.at("number") : "";
    ASSERT_FALSE(number.empty());
    char name[32];
    std::snprintf(name, sizeof name, "A%04u_%lu_", static_cast<unsigned>(job), std::stoul(number));
    const std::string jobName = name + document.substr(0, 10);
    std::snprintf(name, sizeof name, "dfA%03u", static_cast<unsigned>(std::stoul(number)));
    auto field = [&](const char* key) { return stored.hold.count(key) ? stored.hold.at(key) : "(missing)"; };
    EXPECT_EQ(field("Q"), "lp");
    EXPECT_EQ(field("H"), host);
    EXPECT_EQ(field("P"), LprUser());
    EXPECT_EQ(field("J"), jobName);
    EXPECT_EQ(stored.dataEntries.count("N") ? stored.dataEntries.at("N") : "", jobName) << "the last line, N";
    EXPECT_EQ(stored.dataEntries.count("format") ? stored.dataEntries.at("format") : "", format);
    EXPECT_EQ(stored.dataName, name + host);
    EXPECT_EQ(field("size"), std::to_string(data.size()));
    EXPECT_EQ(stored.data.size(), data.size());
    EXPECT_TRUE(stored.data == data) << "the data file differs";
  }

  mfp::test::PeerProcess device_;
  LprngServer lprng_;
};

TEST_F(PrintRoadTest, RawDocumentArrivesByteForByte) {
  uint16_t port = mfp::test::FreeLoopbackPort();
  StartDevice(port);
  WriteProfileString("TCPIPPorts", "RAW_1", RawEntry(port).c_str());
  AddPrinterOn("Office", "RAW_1");
  const std::string data = Pattern(1 << 20, 1);
  Printed printed = PrintDocument("Office", data, "Quarterly report");
  EXPECT_EQ(printed.error, 0u);
  EXPECT_TRUE(Recorded() == data) << "the device did not get the document exactly";
  mfp::SpoolJobInfo info;
  EXPECT_FALSE(Queued(printed.job, info)) << "a delivered job leaves the queue";
}

TEST_F(PrintRoadTest, LprDocumentArrivesWithItsControlAndDataFiles) {
  uint16_t port = mfp::test::FreeLoopbackPort();
  StartLprng(port);
  AddLprPort("LPD_1", port);
  AddPrinterOn("Office", "LPD_1");
  const std::string data = Pattern(300000, 2);
  Printed printed = PrintDocument("Office", data, "Annual report");
  ASSERT_EQ(printed.error, 0u) << mfp::SpoolErrorText(printed.error);
  LprngServer::StoredJob stored;
  ASSERT_TRUE(lprng_.WaitForStoredJob("lp", stored)) << lprng_.Log();
  ExpectLprJob(stored, printed.job, "Annual report", data);
  mfp::SpoolJobInfo info;
  EXPECT_FALSE(Queued(printed.job, info));
}

TEST_F(PrintRoadTest, APortCanAskTheServerToFormatTheJob) {
  // The 'f' line: a server's text filter may run on the data.
  uint16_t port = mfp::test::FreeLoopbackPort();
  StartLprng(port);
  AddLprPort("LPD_F", port, true);
  AddPrinterOn("Text printer", "LPD_F");
  const std::string data = "plain text\r\n";
  Printed printed = PrintDocument("Text printer", data, "Notes");
  ASSERT_EQ(printed.error, 0u) << mfp::SpoolErrorText(printed.error);
  LprngServer::StoredJob stored;
  ASSERT_TRUE(lprng_.WaitForStoredJob("lp", stored)) << lprng_.Log();
  ExpectLprJob(stored, printed.job, "Notes", data, "f");
}

TEST_F(PrintRoadTest, AJobTheServerRefusesStaysQueuedAsRefusedNotCancelled) {
  uint16_t port = mfp::test::FreeLoopbackPort();
  ASSERT_TRUE(device_.Start({BuiltProgram("lpd_recorder"), "--port", std::to_string(port), "--record",
                             root_ + "/lpd.rec", "--nak", "1"}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  AddLprPort("LPD_N", port);
  AddPrinterOn("Refusing", "LPD_N");
  Printed printed = PrintDocument("Refusing", Pattern(5000, 5), "Memo");
  EXPECT_EQ(printed.error, static_cast<DWORD>(ERROR_BAD_NET_RESP));
  mfp::SpoolJobInfo info;
  ASSERT_TRUE(Queued(printed.job, info)) << "a refused job stays queued, to be resent";
  EXPECT_EQ(info.state, mfp::SpoolJobState::Failed);
  EXPECT_EQ(mfp::SpoolJobStatusText(info), "error: refused by the printer (error 58)");
}

TEST_F(PrintRoadTest, JobForAPortThatIsDownStaysQueuedAndIsSentOnceThePeerIsUp) {
  for (bool lpr : {false, true}) {
    SCOPED_TRACE(lpr ? "LPR" : "RAW");
    uint16_t port = mfp::test::FreeLoopbackPort();  // nothing listens there yet
    const char* portName = lpr ? "LPD_2" : "RAW_2";
    const char* printer = lpr ? "Lpd printer" : "Raw printer";
    if (lpr)
      AddLprPort(portName, port);
    else
      WriteProfileString("TCPIPPorts", portName, RawEntry(port).c_str());
    AddPrinterOn(printer, portName);
    const std::string data = Pattern(200000, lpr ? 4 : 3);

    Printed printed = PrintDocument(printer, data, "Letter");
    EXPECT_EQ(printed.error, static_cast<DWORD>(WSAECONNREFUSED));
    mfp::SpoolJobInfo info;
    ASSERT_TRUE(Queued(printed.job, info)) << "a failed job stays queued";
    EXPECT_EQ(info.state, mfp::SpoolJobState::Failed);
    EXPECT_EQ(info.lastError, static_cast<DWORD>(WSAECONNREFUSED));
    EXPECT_EQ(info.size, data.size());
    EXPECT_EQ(mfp::SpoolJobStatusText(info), "error: connection refused: no printer listens there (error 10061)");

    if (lpr)
      StartLprng(port);
    else
      StartDevice(port);
    EXPECT_EQ(mfp::ResendSpoolJob(printed.job), 0u);
    EXPECT_FALSE(Queued(printed.job, info)) << "a delivered job leaves the queue";
    if (lpr) {
      LprngServer::StoredJob stored;
      ASSERT_TRUE(lprng_.WaitForStoredJob("lp", stored)) << lprng_.Log();
      ExpectLprJob(stored, printed.job, "Letter", data);
    } else {
      EXPECT_TRUE(Recorded() == data);
    }
  }
}

}  // namespace
}  // namespace portmon_test
