// The twainharness program, run as a process of its own, and several of
// them sharing one root.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "program_process.h"
#include "test_support.h"
#include "twain_types.h"
#include "win/usbscan.h"

namespace {

using mfp::test::HarnessProcess;

class HarnessTool : public mfp::test::RootFixture {
 protected:
  // Runs the program with `args`; answers its exit status, output in `out`.
  int Run(std::vector<std::string> args, std::string& out) {
    HarnessProcess tool(std::move(args));
    const int code = tool.Finish();
    out = tool.Output();
    return code;
  }
};

TEST_F(HarnessTool, RunsAWholeSessionOnTheSimulator) {
  std::string out;
  ASSERT_EQ(Run({"--device", "0=simulator"}, out), 0) << out;
  EXPECT_NE(out.find("identity: \"VERANTO 7140\" version 1.6 protocol 1.9 groups 0x3"), std::string::npos) << out;
  EXPECT_NE(out.find("enable: TWRC_SUCCESS (condition 0, state 6)"), std::string::npos) << out;
  EXPECT_NE(out.find("callback: MSG_XFERREADY in state 4"), std::string::npos) << out;
  EXPECT_EQ(out.find("violation"), std::string::npos) << out;
}

TEST_F(HarnessTool, ReportsARefusedOpenWithItsBox) {
  std::string out;
  EXPECT_EQ(Run({"--device", "0=simulator:status-probe=1", "open"}, out), 1);
  EXPECT_NE(out.find("open: TWRC_FAILURE (condition 5, state 3)"), std::string::npos) << out;
  EXPECT_NE(out.find("box \"VERANTO 7140\": Document JAM on machine"), std::string::npos) << out;
  EXPECT_EQ(Run({"open"}, out), 1);  // no device configured
  EXPECT_EQ(Run({"--device", "0=printer"}, out), 2);
}

// One session per user, between processes of one root: a second one is
// refused while the first holds the source open, and admitted once the
// first closed it or was killed holding it (the lock goes with the process).
TEST_F(HarnessTool, OneSessionPerUserAcrossProcesses) {
  const std::string refused =
      "open: TWRC_FAILURE (condition " + std::to_string(TWCC_MAXCONNECTIONS) + ", state 3)\n";
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the holder is killed" : "the holder closes");
    HarnessProcess holder({"--device", "0=simulator", "open", "wait", "close", "wait"});
    ASSERT_EQ(holder.Line("open: "), "open: TWRC_SUCCESS (condition 0, state 4)") << holder.Output();

    std::string out;
    EXPECT_EQ(Run({"--device", "0=simulator", "open"}, out), 1);
    EXPECT_EQ(out, refused);  // and no message box

    if (killed) {
      EXPECT_EQ(holder.Kill(), 128 + SIGKILL);
    } else {
      // Closed, and the holder still runs.
      holder.Continue();
      ASSERT_EQ(holder.Line("close: "), "close: TWRC_SUCCESS (state 3)") << holder.Output();
    }
    EXPECT_EQ(Run({"--device", "0=simulator", "open", "close"}, out), 0) << out;
    if (!killed) {
      EXPECT_EQ(holder.Finish(), 0) << holder.Output();
    }
  }
}

// One physical device between sessions of different roots: the device is
// claimed for the session, so a second root is refused until the first
// closes or ends.
TEST_F(HarnessTool, OneDeviceAcrossRoots) {
  const std::string serial = "test" + std::to_string(getpid()) + "x" + std::to_string(std::random_device()() % 100000);
  const std::string device = "0=simulator:serial=" + serial;
  const std::string otherRoot = root_ + "/other";
  std::filesystem::create_directories(otherRoot);
  const std::vector<std::string> elsewhere = {"MFP_ROOT=" + otherRoot};
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the holder is killed" : "the holder closes");
    HarnessProcess holder({"--device", device, "open", "wait", "close", "wait"});
    ASSERT_EQ(holder.Line("open: "), "open: TWRC_SUCCESS (condition 0, state 4)") << holder.Output();
    HarnessProcess refused({"--device", device, "open"}, elsewhere);
    EXPECT_EQ(refused.Finish(), 1);
    EXPECT_NE(refused.Output().find("open: TWRC_FAILURE (condition 4, state 3)"), std::string::npos)
        << refused.Output();
    // Simulators without a serial are devices of their own process.
    HarnessProcess own({"--device", "0=simulator", "open", "close"}, elsewhere);
    EXPECT_EQ(own.Finish(), 0) << own.Output();
    if (killed) {
      EXPECT_EQ(holder.Kill(), 128 + SIGKILL);
    } else {
      holder.Continue();
      ASSERT_EQ(holder.Line("close: "), "close: TWRC_SUCCESS (state 3)") << holder.Output();
    }
    HarnessProcess admitted({"--device", device, "open", "close"}, elsewhere);
    EXPECT_EQ(admitted.Finish(), 0) << admitted.Output();
    if (!killed) {
      EXPECT_EQ(holder.Finish(), 0) << holder.Output();
    }
  }
  std::filesystem::remove(mfp::usb::DeviceLockFolder() + "/mfp-usbscan-0000-0423-" + serial + ".lock");
}

// A session lock that cannot be had for another reason than another
// holder is an operation error, and the trace says why.
TEST_F(HarnessTool, ALockThatCannotBeHadIsAnOperationError) {
  std::filesystem::create_directories(root_ + "/run");
  std::filesystem::create_symlink(root_ + "/elsewhere", root_ + "/run/scansrc.session");
  std::ofstream(root_ + "/file") << "x";
  const struct {
    std::vector<std::string> env;
    const char* trace;
  } cases[] = {
      {{}, "a link stands at its name"},
      {{"MFP_ROOT=" + root_ + "/file/root"}, "cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    std::vector<std::string> env = c.env;
    env.push_back("MFP_DEBUG_OUTPUT=1");
    HarnessProcess tool({"--device", "0=simulator", "open"}, env, true);
    EXPECT_EQ(tool.Finish(), 1);
    EXPECT_NE(tool.Output().find("open: TWRC_FAILURE (condition 5, state 3)"), std::string::npos) << tool.Output();
    EXPECT_NE(tool.Output().find(std::string("scansrc: session lock ")), std::string::npos) << tool.Output();
    EXPECT_NE(tool.Output().find(c.trace), std::string::npos) << tool.Output();
  }
  EXPECT_FALSE(std::filesystem::exists(root_ + "/elsewhere"));
}

// The device configuration from outside the process: $MFP_USBSCAN, else
// the root's file; what is wrong with either is said on the trace.
TEST_F(HarnessTool, DeviceConfigurationFromOutside) {
  std::ofstream(root_ + "/usbscan.conf") << "# the scanner on the desk\n0=simulator:pid=0x0423\n";
  HarnessProcess fromFile({"open", "close"});
  EXPECT_EQ(fromFile.Finish(), 0) << fromFile.Output();

  const struct {
    std::vector<std::string> env;
    const char* file;
    const char* trace;
  } cases[] = {
      {{"MFP_USBSCAN=0=simulatr"}, nullptr,
       "still-image devices: MFP_USBSCAN: line 1, entry \"0=simulatr\": unknown device kind \"simulatr\""},
      {{"MFP_USBSCAN=0=simulator:pid=99999"}, nullptr, "unknown or malformed simulator option \"pid=99999\""},
      {{}, "0=simulator\n\n1=simulator:jamm\n", "usbscan.conf: line 3, entry \"1=simulator:jamm\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace);
    if (c.file) std::ofstream(root_ + "/usbscan.conf") << c.file;
    std::vector<std::string> env = c.env;
    env.push_back("MFP_DEBUG_OUTPUT=1");
    HarnessProcess tool({"open"}, env, true);
    EXPECT_EQ(tool.Finish(), 1);
    EXPECT_NE(tool.Output().find(c.trace), std::string::npos) << tool.Output();
    EXPECT_NE(tool.Output().find("no device is configured"), std::string::npos) << tool.Output();
  }
}

}  // namespace
