// mfp-port as a user runs it: ports added, listed, changed and deleted,
// and a file sent to a RAW port that socat records on 127.0.0.1.
#include <sys/wait.h>

#include <filesystem>

#include "net_peers.h"
#include "test_support.h"

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

class MfpPortTest : public mfp::test::RootFixture {
 protected:
  ToolRun Tool(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(MFP_BUILD_DIR_PATH) + "/bin/mfp-port");
    mfp::test::PeerProcess tool;
    std::string out = root_ + "/out.txt", err = root_ + "/err.txt";
    EXPECT_TRUE(tool.Start(args, out, err));
    int status = -1;
    EXPECT_TRUE(tool.Wait(60000, &status));
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, mfp::test::ReadWholeFile(out),
               mfp::test::ReadWholeFile(err)};
  }
};

TEST_F(MfpPortTest, PortsAreAddedListedChangedAndDeleted) {
  EXPECT_EQ(Tool({"add", "IP_10.0.0.5", "10.0.0.5"}).status, 0);
  EXPECT_EQ(Tool({"add", "Office", "printer.example", "--lpr", "lp"}).status, 0);
  EXPECT_EQ(Tool({"add", "Old", "10.0.0.9", "--lpr", "lp", "--streaming"}).status, 0);
  ToolRun list = Tool({"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out,
            "IP_10.0.0.5\tTCP/IP Port\tRAW 10.0.0.5:9100\n"
            "Office\tTCP/IP Port\tLPR printer.example queue lp, byte counting\n"
            "Old\tTCP/IP Port\tLPR 10.0.0.9 queue lp, streaming\n");

  // The 'f' line is asked for, kept by a change of the queue, and dropped again.
  EXPECT_EQ(Tool({"configure", "Old", "--formatted"}).status, 0);
  EXPECT_EQ(Tool({"configure", "Old", "--lpr", "text"}).status, 0);
  EXPECT_EQ(Tool({"show", "Old"}).out, "Old\tLPR 10.0.0.9 queue text, byte counting, formatted\n");
  EXPECT_EQ(Tool({"configure", "Old", "--literal"}).status, 0);
  EXPECT_EQ(Tool({"show", "Old"}).out, "Old\tLPR 10.0.0.9 queue text, byte counting\n");

  EXPECT_EQ(Tool({"configure", "Office", "10.0.0.7", "--raw", "9101"}).status, 0);
  EXPECT_EQ(Tool({"show", "office"}).out, "Office\tRAW 10.0.0.7:9101\n");
  EXPECT_EQ(Tool({"delete", "Old"}).status, 0);
  EXPECT_EQ(Tool({"list"}).out, "IP_10.0.0.5\tTCP/IP Port\tRAW 10.0.0.5:9100\nOffice\tTCP/IP Port\tRAW 10.0.0.7:9101\n");

  struct Refused {
    std::vector<std::string> args;
    int status;
  };
  const Refused refused[] = {
      {{"add", "IP_10.0.0.5", "10.0.0.6"}, 1},    // exists
      {{"add", "LPT1", "10.0.0.6"}, 1},           // a device name
      {{"add", "A", "10.0.0.6", "--raw", "0"}, 2},
      {{"add", "A", "10.0.0.6", "--colour"}, 2},
      {{"delete", "Nobody"}, 1},
      {{"show", "Nobody"}, 1},
      {{"frobnicate"}, 2},
  };
  for (const Refused& r : refused) EXPECT_EQ(Tool(r.args).status, r.status) << r.args[0] << " " << r.args.back();
}

TEST_F(MfpPortTest, AFileIsSentToARawPort) {
  uint16_t port = mfp::test::FreeLoopbackPort();
  std::string received = root_ + "/received.bin";
  mfp::test::PeerProcess sink;
  ASSERT_TRUE(sink.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                          "CREATE:" + received}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  ASSERT_EQ(Tool({"add", "Device", "127.0.0.1", "--raw", std::to_string(port)}).status, 0);

  std::string job(300000, '\0');
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 7 + i / 251);
  std::string file = root_ + "/job.prn";
  mfp::test::WriteWholeFile(file, job);
  ToolRun sent = Tool({"send", "Device", file, "--document", "Report", "--job", "12"});
  EXPECT_EQ(sent.status, 0) << sent.err;
  ASSERT_TRUE(sink.Wait(10000));
  EXPECT_TRUE(mfp::test::ReadWholeFile(received) == job);

  EXPECT_EQ(Tool({"send", "Device", root_ + "/missing.prn"}).status, 1);
  EXPECT_EQ(Tool({"send", "Nowhere", file}).status, 1);
}

TEST_F(MfpPortTest, APortMadeInTheAddDialogPrints) {
  uint16_t port = mfp::test::FreeLoopbackPort();
  const std::string script = root_ + "/add.uis";
  mfp::test::WriteWholeFile(script, "dialog \"Add New Port\"\n"
                                    "type 1000 \"127.0.0.1\"\n"
                                    "set 1010 \"" + std::to_string(port) + "\"\n"
                                    "picture \"mfp-port-add.png\"\n"
                                    "click OK\n");
  ToolRun added = Tool({"add", "--dialog", "--ui-script", script, "--picture-dir", root_});
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "added IP_127.0.0.1\n");
  EXPECT_TRUE(std::filesystem::exists(root_ + "/mfp-port-add.png"));
  EXPECT_EQ(Tool({"show", "IP_127.0.0.1"}).out, "IP_127.0.0.1\tRAW 127.0.0.1:" + std::to_string(port) + "\n");

  const std::string received = root_ + "/received.bin";
  mfp::test::PeerProcess sink;
  ASSERT_TRUE(sink.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                          "CREATE:" + received}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  const std::string file = root_ + "/job.prn";
  mfp::test::WriteWholeFile(file, std::string(20000, 'x') + "end");
  ToolRun sent = Tool({"send", "IP_127.0.0.1", file});
  EXPECT_EQ(sent.status, 0) << sent.err;
  ASSERT_TRUE(sink.Wait(10000));
  EXPECT_EQ(mfp::test::ReadWholeFile(received), std::string(20000, 'x') + "end");

  // Configure in its dialog; without a script the dialog takes its default
  // button (OK: the entry as it was); a script that does not play through
  // fails the run.
  mfp::test::WriteWholeFile(script, "dialog \"Configure Port\"\nclick 1009\nset 1012 \"lp\"\nclick OK\n");
  EXPECT_EQ(Tool({"configure", "IP_127.0.0.1", "--dialog", "--ui-script", script}).status, 0);
  EXPECT_EQ(Tool({"show", "IP_127.0.0.1"}).out, "IP_127.0.0.1\tLPR 127.0.0.1 queue lp, streaming\n");
  EXPECT_EQ(Tool({"configure", "IP_127.0.0.1", "--dialog"}).status, 0);
  EXPECT_EQ(Tool({"show", "IP_127.0.0.1"}).out, "IP_127.0.0.1\tLPR 127.0.0.1 queue lp, streaming\n");
  mfp::test::WriteWholeFile(script, "dialog 200\nexpect-text 201 \"Someone\"\nclick OK\n");
  EXPECT_EQ(Tool({"configure", "IP_127.0.0.1", "--dialog", "--ui-script", script}).status, 1);

  // Without an answer the Add dialog has no name and cancels.
  ToolRun cancelled = Tool({"add", "--dialog"});
  EXPECT_EQ(cancelled.status, 1);
  EXPECT_NE(cancelled.err.find("cancelled"), std::string::npos) << cancelled.err;
  EXPECT_EQ(Tool({"add", "--dialog", "--ui-script", root_ + "/missing.uis"}).status, 2);
  EXPECT_EQ(Tool({"add", "--dialog", "--colour"}).status, 2);
}

TEST_F(MfpPortTest, MonitorSettingsAreShownAndChangedWithinTheirRanges) {
  ToolRun shown = Tool({"settings"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("ConnectAttempts\t3\t"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\nLprPort\t515\t"), std::string::npos) << shown.out;

  ToolRun changed = Tool({"settings", "lprport=5515", "ConnectAttempts=1"});
  EXPECT_EQ(changed.status, 0) << changed.err;
  EXPECT_NE(changed.out.find("\nLprPort\t5515\t"), std::string::npos) << changed.out;
  EXPECT_NE(changed.out.find("ConnectAttempts\t1\t"), std::string::npos);

  // A bad assignment changes nothing, not even the good ones before it.
  for (const char* bad : {"LprPort=0", "LprPort=65536", "LprPort=", "LprPort=12a", "Colour=1", "LprPort"}) {
    ToolRun refused = Tool({"settings", "RetryDelay=7", bad});
    EXPECT_EQ(refused.status, 2) << bad;
  }
  EXPECT_NE(Tool({"settings"}).out.find("RetryDelay\t5000\t"), std::string::npos);
}

}  // namespace
