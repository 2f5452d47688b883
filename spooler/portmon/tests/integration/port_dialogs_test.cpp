// The Add Port and Configure Port dialog and the connection retry dialog,
// played through the monitor's MONITOR slots by UI scripts and a stand-in
// user, headless: the entries and registry values they leave, the message
// boxes of refused input, and jobs printed through the ports they made.
#include <functional>
#include <memory>
#include <utility>

#include "lprng_server.h"
#include "port_dialogs.h"
#include "portmon_support.h"
#include "win/snapshot.h"
#include "win/uiscript.h"

namespace portmon_test {
namespace {

using Names = std::vector<std::string>;

std::string EntryOf(const char* port) {
  char value[512] = {};
  GetProfileString("TCPIPPorts", port, "", value, sizeof value);
  return value;
}

class PortDialogTest : public MonitorTest {
 protected:
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    MonitorTest::TearDown();
  }

  std::string PictureFolder() {
    const char* pictures = std::getenv("MFP_TEST_PICTURES");
    return pictures ? pictures : root_;
  }

  // Runs `call` with `script` answering its dialogs; the script must play
  // through. Answers what `call` answers, with its last error kept.
  template <class Call>
  BOOL Played(const std::string& script, Call call) {
    std::string error;
    std::unique_ptr<mfp::UiScript> s = mfp::UiScript::Parse(script, &error);
    EXPECT_TRUE(s) << error;
    if (!s) return FALSE;
    s->SetPictureFolder(PictureFolder());
    mfp::SetDialogDriver(s.get());
    BOOL result = call();
    DWORD lastError = GetLastError();
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(s->Error(), "") << script;
    SetLastError(lastError);
    return result;
  }

  // The Add Port slot with the script's answers: 0, or the last error.
  DWORD AddWithDialog(const std::string& script) {
    BOOL ok = Played(script, [&] { return monitor_->pfnAddPort(nullptr, nullptr, const_cast<LPSTR>(TCPMON_MONITOR_NAME)); });
    return ok ? 0 : GetLastError();
  }
  DWORD ConfigureWithDialog(const char* port, const std::string& script) {
    BOOL ok = Played(script, [&] { return monitor_->pfnConfigurePort(nullptr, nullptr, const_cast<LPSTR>(port)); });
    return ok ? 0 : GetLastError();
  }

  // The message boxes shown so far (one line each).
  std::string Boxes() { return mfp::test::ReadWholeFile(root_ + "/run/messagebox.log"); }
};

TEST_F(PortDialogTest, AddedPortIsNamedFromTheAddressAndPrints) {
  ASSERT_TRUE(Load());
  const uint16_t port = mfp::test::FreeLoopbackPort();
  ASSERT_EQ(AddWithDialog("dialog \"Add New Port\"\n"
                          "expect-text 201 \"\"\n"
                          "expect-text 1010 \"9100\"\n"
                          "expect-checked 1008\n"
                          "expect-unchecked 1009\n"
                          "expect-enabled 1010\n"
                          "expect-disabled 1012\n"
                          "expect-disabled 1013\n"
                          "type 1000 \"127.0.0.1\"\n"
                          "expect-text 201 \"IP_127.0.0.1\"\n"
                          "set 1010 \"" + std::to_string(port) + "\"\n"
                          "picture \"port-add-raw.png\"\n"
                          "click OK\n"),
            0u);
  EXPECT_EQ(PortNames(), Names{"IP_127.0.0.1"});
  EXPECT_EQ(EntryOf("IP_127.0.0.1"), "127.0.0.1,0," + std::to_string(port) + ",0,,");
  EXPECT_EQ(RegisteredAddress("IP_127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(Boxes(), "");

  // A job through the port the dialog made reaches the device.
  mfp::test::PeerProcess sink;
  const std::string received = root_ + "/received.bin";
  ASSERT_TRUE(StartRawSink(sink, port, received));
  const std::string job = Pattern(70000, 3);
  ASSERT_EQ(Print("IP_127.0.0.1", Pieces(job, {4096})), 0u);
  ASSERT_TRUE(sink.Wait(10000));
  EXPECT_EQ(mfp::test::ReadWholeFile(received), job);
}

TEST_F(PortDialogTest, HandNamedLprPort) {
  ASSERT_TRUE(Load("tcpmon.dll"));
  ASSERT_EQ(AddWithDialog("dialog 200\n"
                          "type 1000 \"10.0.0.5\"\n"
                          "expect-text 201 \"IP_10.0.0.5\"\n"
                          "set 201 \"Office\"\n"
                          "type 1000 \"1\"\n"
                          "expect-text 201 \"Office\"\n"  // named by hand: the address no longer renames it
                          "click 1009\n"
                          "expect-checked 1009\n"
                          "expect-unchecked 1008\n"
                          "expect-disabled 1010\n"
                          "expect-enabled 1012\n"
                          "expect-enabled 1013\n"
                          "set 1012 \"lp\"\n"
                          "click 1013\n"
                          "picture \"port-add-lpr.png\"\n"
                          "click OK\n"),
            0u);
  EXPECT_EQ(PortNames(), Names{"Office"});
  EXPECT_EQ(EntryOf("Office"), "10.0.0.51,1,9100,1,lp,");
  EXPECT_EQ(RegisteredAddress("Office"), "(none)");  // the second build keeps no registry value
}

TEST_F(PortDialogTest, AnLprPortFromTheDialogPrintsToLprng) {
  const uint16_t port = mfp::test::FreeLoopbackPort();
  LprngServer lprng;
  std::string why;
  ASSERT_TRUE(lprng.Start(root_ + "/lprng", port, {"lp"}, &why)) << why;
  SetSetting("LprPort", port);  // the server on a free port, not 515
  ASSERT_TRUE(Load());
  ASSERT_EQ(AddWithDialog("dialog 200\ntype 1000 \"127.0.0.1\"\nclick 1009\nset 1012 \"lp\"\nclick 1013\nclick OK\n"), 0u);
  EXPECT_EQ(EntryOf("IP_127.0.0.1"), "127.0.0.1,1,9100,1,lp,");
  const std::string job = Pattern(40000, 5);
  ASSERT_EQ(Print("IP_127.0.0.1", Pieces(job, {16384})), 0u);
  LprngServer::StoredJob stored;
  ASSERT_TRUE(lprng.WaitForStoredJob("lp", stored)) << lprng.Log();
  EXPECT_EQ(stored.hold["Q"], "lp");
  EXPECT_EQ(stored.hold["size"], std::to_string(job.size()));
  EXPECT_TRUE(stored.data == job) << "the data file differs";
}

TEST_F(PortDialogTest, RefusedInputKeepsTheDialogWithItsMessage) {
  ASSERT_TRUE(Load());
  struct Case {
    const char* fields;  // script lines filling the dialog
    const char* message;
  };
  const Case cases[] = {
      {"set 201 \"a\\\\b\"\nset 1000 \"10.0.0.1\"\n", "'a\\\\b' is an invalid port name."},
      {"set 201 \"..\\\\x\"\nset 1000 \"10.0.0.1\"\n", "'..\\\\x' is an invalid port name."},
      {"set 201 \"x=y\"\nset 1000 \"10.0.0.1\"\n", "'x=y' is an invalid port name."},
      {"set 201 \"[TCPIPPorts]\"\nset 1000 \"10.0.0.1\"\n", "'[TCPIPPorts]' is an invalid port name."},
      {"set 201 \"COM1\"\nset 1000 \"10.0.0.1\"\n", "'COM1' is an invalid port name."},
      {"set 201 \"lpt9:\"\nset 1000 \"10.0.0.1\"\n", "'lpt9:' is an invalid port name."},
      {"set 201 \"P\"\n", "'' is an invalid printer name or IP address."},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1,1\"\n", "'10.0.0.1,1' is an invalid printer name or IP address."},
      {"set 201 \"P\"\nset 1000 \"bad host\"\n", "'bad host' is an invalid printer name or IP address."},
      {"set 201 \"P\"\nset 1000 \"h\\tx\"\n", "is an invalid printer name or IP address."},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nset 1010 \"0\"\n", "'0' is an invalid port number: use a number from 1 to 65535."},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nset 1010 \"65536\"\n", "'65536' is an invalid port number"},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nset 1010 \"91a\"\n", "'91a' is an invalid port number"},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nset 1010 \"\"\n", "'' is an invalid port number"},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nclick 1009\n", "'' is an invalid queue name."},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nclick 1009\nset 1012 \"lp,1\"\n", "'lp,1' is an invalid queue name."},
      {"set 201 \"P\"\nset 1000 \"10.0.0.1\"\nclick 1009\nset 1012 \"lp x\"\n", "'lp x' is an invalid queue name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const size_t seen = Boxes().size();
    // OK is refused, so the dialog is still there for Cancel.
    EXPECT_EQ(AddWithDialog(std::string("dialog 200\n") + c.fields + "click OK\nclick CANCEL\n"),
              static_cast<DWORD>(ERROR_CANCELLED));
    const std::string boxes = Boxes().substr(seen);
    EXPECT_NE(boxes.find(c.message), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("caption=\"Port Monitor\""), std::string::npos) << boxes;
    EXPECT_EQ(PortNames(), Names{});
  }
  EXPECT_EQ(EntryOf("P"), "");
  EXPECT_EQ(EntryOf("COM1"), "");

  // Mended in the same dialog, the port is added.
  ASSERT_EQ(AddWithDialog("dialog 200\nset 201 \"P\"\nset 1000 \"10.0.0.1\"\nset 1010 \"0\"\nclick OK\n"
                          "set 1010 \"9101\"\nclick OK\n"),
            0u);
  EXPECT_EQ(EntryOf("P"), "10.0.0.1,0,9101,0,,");
}

TEST_F(PortDialogTest, AnExistingNameOrNoNameAddsNothing) {
  WriteProfileString("TCPIPPorts", "Office", "10.0.0.5,0,9100,0,,");
  ASSERT_TRUE(Load());
  EXPECT_EQ(AddWithDialog("dialog 200\nset 201 \"OFFICE\"\nset 1000 \"10.0.0.9\"\nclick OK\n"),
            static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_NE(Boxes().find("Port OFFICE already exists."), std::string::npos) << Boxes();
  EXPECT_EQ(EntryOf("Office"), "10.0.0.5,0,9100,0,,");

  struct Case {
    const char* script;
  };
  for (Case c : {Case{"dialog 200\nset 1000 \"10.0.0.9\"\nclick CANCEL\n"},
                 Case{"dialog 200\nset 1000 \"10.0.0.9\"\nset 201 \"\"\nclick OK\n"}}) {
    EXPECT_EQ(AddWithDialog(c.script), static_cast<DWORD>(ERROR_CANCELLED)) << c.script;
    EXPECT_EQ(PortNames(), Names{"Office"});
  }
}

TEST_F(PortDialogTest, ConfigureShowsTheEntryAndWritesItBack) {
  WriteProfileString("TCPIPPorts", "Office", "printer.example,1,9100,1,lp,1,");
  ASSERT_TRUE(Load());
  ASSERT_EQ(ConfigureWithDialog("Office:", "dialog \"Configure Port\"\n"
                                           "expect-text 1005 \"Port Name\"\n"
                                           "expect-text 201 \"Office\"\n"
                                           "expect-disabled 201\n"
                                           "expect-text 1000 \"printer.example\"\n"
                                           "expect-checked 1009\n"
                                           "expect-disabled 1010\n"
                                           "expect-text 1012 \"lp\"\n"
                                           "expect-checked 1013\n"
                                           "picture \"port-configure.png\"\n"
                                           "set 1012 \"text\"\n"
                                           "click OK\n"),
            0u);
  // The setting the dialog has no field for (the 'f' line) stays.
  EXPECT_EQ(EntryOf("Office"), "printer.example,1,9100,1,text,1,");

  ASSERT_EQ(ConfigureWithDialog("Office", "dialog 200\nclick 1008\nexpect-enabled 1010\nexpect-disabled 1012\n"
                                          "set 1010 \"9101\"\nset 1000 \"10.0.0.7\"\nclick OK\n"),
            0u);
  EXPECT_EQ(EntryOf("Office"), "10.0.0.7,0,9101,1,text,1,");

  // Cancel, or an emptied address, keeps the entry; bad input is refused.
  for (const char* script : {"dialog 200\nset 1000 \"10.0.0.8\"\nclick CANCEL\n", "dialog 200\nset 1000 \"\"\nclick OK\n",
                             "dialog 200\nset 1010 \"70000\"\nclick OK\nclick CANCEL\n"})
    EXPECT_EQ(ConfigureWithDialog("Office", script), static_cast<DWORD>(ERROR_CANCELLED)) << script;
  EXPECT_EQ(EntryOf("Office"), "10.0.0.7,0,9101,1,text,1,");
  EXPECT_NE(Boxes().find("'70000' is an invalid port number"), std::string::npos);

  EXPECT_FALSE(monitor_->pfnConfigurePort(nullptr, nullptr, const_cast<LPSTR>("x=y")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
  EXPECT_EQ(EntryOf("x=y"), "");
}

// Plays the person at the retry dialog, with a clock of its own: it takes
// over the dialog's timer (which must be running) and gives it one tick
// per step, or it presses Cancel.
class RetryUser : public mfp::DialogDriver {
 public:
  bool cancel = false;
  std::function<void(HWND)> firstSight;  // called when the first dialog shows
  std::vector<int> ticks;                // per retry dialog shown: the ticks it took
  std::string caption;

  bool NextStep(HWND dialog) override {
    if (dialog != current_) {
      current_ = dialog;
      ticks.push_back(0);
      char text[128] = {};
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      EXPECT_TRUE(KillTimer(dialog, tcpmon::kRetryTimer));  // its own timer stops: this clock takes over
      if (firstSight) std::exchange(firstSight, nullptr)(dialog);
    }
    if (cancel) {
      SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
      return true;
    }
    ++ticks.back();
    SendMessageA(dialog, WM_TIMER, tcpmon::kRetryTimer, 0);
    return true;
  }

 private:
  HWND current_ = nullptr;
};

TEST_F(PortDialogTest, RetryDialogRetriesByItselfAfterFiveTicks) {
  const uint16_t port = mfp::test::FreeLoopbackPort();  // nobody listens yet
  WriteProfileString("TCPIPPorts", "Device", RawEntry(port).c_str());
  SetSetting("ConnectAttempts", 1);  // the dialog, not the setting, decides
  ASSERT_TRUE(Load());
  mfp::test::PeerProcess sink;
  const std::string received = root_ + "/received.bin";
  RetryUser user;
  user.firstSight = [&](HWND dialog) {
    EXPECT_TRUE(mfp::WriteWindowPng(dialog, PictureFolder() + "/port-retry.png"));
    ASSERT_TRUE(StartRawSink(sink, port, received));  // the device comes up while the dialog shows
  };
  mfp::SetDialogDriver(&user);
  const std::string job = Pattern(5000, 9);
  EXPECT_EQ(Print("Device", {job}), 0u);
  mfp::SetDialogDriver(nullptr);
  EXPECT_EQ(user.caption, "TCP/IP Printing Port");
  EXPECT_EQ(user.ticks, std::vector<int>{tcpmon::kRetrySeconds});
  ASSERT_TRUE(sink.Wait(10000));
  EXPECT_EQ(mfp::test::ReadWholeFile(received), job);
}

TEST_F(PortDialogTest, CancelAtTheRetryDialogFailsTheJob) {
  const uint16_t port = mfp::test::FreeLoopbackPort();
  WriteProfileString("TCPIPPorts", "Device", RawEntry(port).c_str());
  SetSetting("ConnectAttempts", 5);
  ASSERT_TRUE(Load());
  RetryUser user;
  user.cancel = true;
  mfp::SetDialogDriver(&user);
  EXPECT_NE(Print("Device", {"data"}), 0u);
  mfp::SetDialogDriver(nullptr);
  EXPECT_EQ(user.ticks, std::vector<int>{0});  // asked once, not ConnectAttempts times
}

}  // namespace
}  // namespace portmon_test
