// The spooler's port-monitor host: loading monitors, installing them,
// EnumPorts over several monitors, finding a port's monitor and sending a
// document through PortJob (with a test monitor module).
#include <stdlib.h>

#include <cstring>

#include "test_support.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/winspool.h"

namespace {

// Fixture for tests that share one process-wide set of loaded monitors. The test module
// testportmon.dll writes down the calls it gets, and the tests compare that log with the calls
// they made.
class PortMonitorTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    // These variables steer the test module. They are cleared before each test because a test that
    // stops at a failed ASSERT leaves its own settings behind.
    for (const char* v : {"TESTPORTMON_REFUSE", "TESTPORTMON_CHUNK", "TESTPORTMON_STALL", "TESTPORTMON_FAILEND"})
      unsetenv(v);
  }
  void TearDown() override {
    // A name that is still loaded answers its old table, so the monitors must go before the next
    // test loads Alpha again.
    mfp::UnloadPortMonitors();
    RootFixture::TearDown();
  }

  // Loads one module under two names, which gives two monitors with ports of their own: Alpha_A,
  // Alpha_B:, Beta_A and Beta_B:.
  void LoadBoth() {
    ASSERT_NE(mfp::LoadPortMonitor("Alpha", "testportmon.dll"), nullptr) << mfp::LastModuleLoadError();
    ASSERT_NE(mfp::LoadPortMonitor("Beta", "testportmon.dll"), nullptr);
    // Throws away the lines about initialising, so that a test's next Log() holds only its own
    // calls.
    Log();
  }

  // Takes the log through a function the module exports. Taking also empties it, so each call
  // answers what happened since the last one; without the export the answer is an empty string.
  std::string Log() {
    std::string log;
    auto take = reinterpret_cast<void (*)(std::string*)>(GetProcAddress(GetModuleHandleA("testportmon.dll"), "TestPortMonTakeLog"));
    if (take) take(&log);
    return log;
  }
};

TEST_F(PortMonitorTest, LoadingAnswersTheTableOrTheReason) {
  // Three loads fail at different stages, each with its own error: no such module, a module
  // without the monitor's entry point, and an entry point that refuses.
  EXPECT_EQ(mfp::LoadPortMonitor("Missing", "nosuchmonitor.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(mfp::LoadPortMonitor("NotAMonitor", "proctestmod.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  setenv("TESTPORTMON_REFUSE", "1", 1);
  EXPECT_EQ(mfp::LoadPortMonitor("Refusing", "testportmon.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  unsetenv("TESTPORTMON_REFUSE");

  const MONITOR* alpha = mfp::LoadPortMonitor("Alpha", "testportmon.dll");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(mfp::LoadPortMonitor("ALPHA", "other.dll"), alpha);  // a loaded name answers its table
  EXPECT_EQ(mfp::FindPortMonitor("alpha"), alpha);
  EXPECT_EQ(mfp::FindPortMonitor("Gamma"), nullptr);
  // A single line shows that the second load, as ALPHA, did not initialise the monitor again.
  EXPECT_EQ(Log(), "Alpha initialised from " MFP_MONITORS_KEY "\\Alpha\n");
}

TEST_F(PortMonitorTest, EnumPortsListsEveryMonitorWithExactSizes) {
  LoadBoth();
  struct Case {
    DWORD level;
    DWORD size;
  };
  // Alpha_A Alpha_B: Beta_A Beta_B:, with monitor names and "fake" at level 2.
  const DWORD names = 8 + 9 + 7 + 8;
  // Level 2 adds 42 bytes of strings: "Alpha" twice at 6, "Beta" twice at 5 and "fake" four times
  // at 5.
  for (Case c : {Case{1, 4 * sizeof(PORT_INFO_1A) + names},
                 Case{2, 4 * sizeof(PORT_INFO_2A) + names + 2 * 6 + 2 * 5 + 4 * 5}}) {
    DWORD needed = 0, count = 0;
    std::vector<BYTE> buffer(c.size);
    // One byte too few must fail and still report the full size; the exact size must then do.
    // Together they pin the size from both sides.
    EXPECT_FALSE(EnumPortsA(nullptr, c.level, buffer.data(), c.size - 1, &needed, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, c.size) << c.level;
    ASSERT_TRUE(EnumPortsA(nullptr, c.level, buffer.data(), c.size, &needed, &count));
    ASSERT_EQ(count, 4u);
    if (c.level == 2) {
      auto* ports = reinterpret_cast<PORT_INFO_2A*>(buffer.data());
      // Ports come monitor by monitor in the order of loading, so index 3 is the second port of
      // Beta.
      EXPECT_STREQ(ports[3].pPortName, "Beta_B:");
      EXPECT_STREQ(ports[3].pMonitorName, "Beta");
      EXPECT_STREQ(ports[0].pDescription, "fake");
    } else {
      auto* ports = reinterpret_cast<PORT_INFO_1A*>(buffer.data());
      EXPECT_STREQ(ports[1].pName, "Alpha_B:");
    }
  }
  DWORD needed = 0, count = 0;
  // The level is judged before the buffer: with no buffer at all the error is still about the
  // level.
  EXPECT_FALSE(EnumPortsA(nullptr, 3, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_FALSE(EnumPortsA(const_cast<LPSTR>("\\\\OTHER"), 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(PortMonitorTest, PortCallsReachThePortsMonitor) {
  LoadBoth();
  std::string owner;
  EXPECT_EQ(mfp::MonitorOfPort("beta_b", &owner), mfp::FindPortMonitor("Beta"));  // case and colon do not matter
  EXPECT_EQ(owner, "Beta");
  EXPECT_EQ(mfp::MonitorOfPort("Alpha_A:"), mfp::FindPortMonitor("Alpha"));
  EXPECT_EQ(mfp::MonitorOfPort("Gamma_A"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));

  // AddPort is routed by the monitor's name, DeletePort by the port's name.
  EXPECT_TRUE(AddPortA(nullptr, nullptr, const_cast<LPSTR>("Beta")));
  EXPECT_TRUE(DeletePortA(nullptr, nullptr, const_cast<LPSTR>("Alpha_A")));
  EXPECT_EQ(Log(), "Beta add Beta\nAlpha delete Alpha_A\n");
  // An unknown monitor has an error of its own, unlike the unknown port above.
  EXPECT_FALSE(AddPortA(nullptr, nullptr, const_cast<LPSTR>("Gamma")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINT_MONITOR));
  EXPECT_FALSE(ConfigurePortA(nullptr, nullptr, const_cast<LPSTR>("Beta_A")));  // Beta has no ConfigurePort
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST_F(PortMonitorTest, PortJobHandsOverEveryByte) {
  LoadBoth();
  setenv("TESTPORTMON_CHUNK", "4", 1);  // the monitor takes four bytes per call
  {
    mfp::PortJob job;
    ASSERT_TRUE(job.Start("Beta_A", "Letter", 9, "C:\\out.prn"));
    ASSERT_TRUE(job.Write("0123456789", 10));
    EXPECT_TRUE(job.End());
  }
  // Ten bytes at four per call arrive as 4, 4 and 2. The log is read after the block, when the job
  // object is gone, so the close is in it.
  EXPECT_EQ(Log(),
            "Beta open Beta_A\nBeta start 9 1 Letter C:\\out.prn\nBeta write 0123\nBeta write 4567\n"
            "Beta write 89\nBeta end\nBeta close\n");

  // A monitor that takes nothing is not asked for ever, and an unfinished
  // job is ended when its object goes.
  setenv("TESTPORTMON_STALL", "1", 1);
  {
    // The missing document name and output file show as "-" in the log. Its one empty write line
    // proves that Write gave up after the first call that took nothing, and the end and close come
    // without a call of End().
    mfp::PortJob job;
    ASSERT_TRUE(job.Start("Alpha_B:", nullptr, 1));
    EXPECT_FALSE(job.Write("x", 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  }
  EXPECT_EQ(Log(), "Alpha open Alpha_B:\nAlpha start 1 1 - -\nAlpha write \nAlpha end\nAlpha close\n");

  // EndDocPort's failure (a job sent at its end) is the job's failure.
  unsetenv("TESTPORTMON_STALL");
  setenv("TESTPORTMON_FAILEND", "1", 1);
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("Alpha_A", "doc", 2));
  EXPECT_FALSE(job.End());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  // A failed End() still finishes the job, so a later Write finds no started document.
  EXPECT_FALSE(job.Write("x", 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
}

TEST_F(PortMonitorTest, InstalledMonitorsAreLoadedFromTheRegistry) {
  MONITOR_INFO_2A info{const_cast<LPSTR>("Alpha"), nullptr, const_cast<LPSTR>("testportmon.dll")};
  ASSERT_TRUE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  // The same name a second time is refused, and the entry already there stays usable.
  EXPECT_FALSE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_MONITOR_ALREADY_INSTALLED));
  EXPECT_FALSE(AddMonitorA(nullptr, 1, reinterpret_cast<LPBYTE>(&info)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));

  // A module that cannot be loaded is not installed.
  MONITOR_INFO_2A broken{const_cast<LPSTR>("Broken"), nullptr, const_cast<LPSTR>("nosuchmonitor.dll")};
  EXPECT_FALSE(AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&broken)));
  HKEY key;
  // The failed installation must leave no key behind, or a later start would try to load the
  // module again.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, MFP_MONITORS_KEY "\\Broken", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, MFP_MONITORS_KEY "\\Alpha", 0, KEY_READ, &key), ERROR_SUCCESS);
  char driver[64] = {};
  DWORD size = sizeof driver;
  EXPECT_EQ(RegQueryValueEx(key, "Driver", nullptr, nullptr, reinterpret_cast<BYTE*>(driver), &size), ERROR_SUCCESS);
  EXPECT_STREQ(driver, "testportmon.dll");
  RegCloseKey(key);

  // A later start of the spooler loads what is installed, and only that.
  mfp::UnloadPortMonitors();
  // Unloading drops the tables but not the registry entries. The count of 1 also relies on the
  // test's registry holding no monitor but Alpha.
  EXPECT_EQ(mfp::LoadInstalledPortMonitors(), 1);
  EXPECT_NE(mfp::FindPortMonitor("Alpha"), nullptr);
  EXPECT_EQ(mfp::FindPortMonitor("TCP/IP Port"), nullptr);
}

}  // namespace
