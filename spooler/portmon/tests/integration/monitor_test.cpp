// The port list and the monitor functions: WIN.INI ports, EnumPorts
// answers, the port form, deleting, discovery of network printers and
// documents printed to output files.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "portmon_support.h"
#include "win/paths.h"
#include "win/registry.h"

namespace portmon_test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Reads a port's entry straight from WIN.INI, so a test checks what was stored and not what the
// monitor reports. A missing key gives the default, an empty string, which is how the delete check
// sees that the entry is gone.
std::string EntryOf(const char* port) {
  char value[512] = {};
  GetProfileString("TCPIPPorts", port, "", value, sizeof value);
  return value;
}

// A path that cannot be mapped is recorded as a failure but does not stop the test; the caller
// then goes on with whatever the mapping left in the string.
std::string LinuxPath(const char* windowsPath) {
  std::string path;
  EXPECT_TRUE(mfp::MapPath(windowsPath, path));
  return path;
}

TEST_F(MonitorTest, WinIniKeysBecomePortsExceptDevicesAndPaths) {
  // The six keys share one well-formed value, so the name alone decides which become ports. "com3"
  // shows that a device name is recognised in lower case and without its ':'.
  for (const char* key : {"\\\\SERVER\\Laser", "LPT1:", "com3", "FILE:", "IP_10.0.0.5", "Office:"})
    WriteProfileString("TCPIPPorts", key, "10.0.0.5,0,9100,0,,");
  ASSERT_TRUE(Load());
  // The names come back in the order they were written, and "Office:" keeps the ':' of its key.
  EXPECT_EQ(PortNames(), (Names{"IP_10.0.0.5", "Office:"}));

  // Names compare without case and a trailing ':' is tried both ways.
  for (const char* name : {"ip_10.0.0.5", "IP_10.0.0.5:", "OFFICE", "Office:"}) {
    HANDLE h = nullptr;
    EXPECT_TRUE(monitor_->pfnOpenPort(const_cast<LPSTR>(name), &h)) << name;
    EXPECT_TRUE(monitor_->pfnClosePort(h));
  }
  HANDLE h = nullptr;
  EXPECT_FALSE(monitor_->pfnOpenPort(const_cast<LPSTR>("IP_10"), &h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
}

TEST_F(MonitorTest, EnumPortsLevelsAndExactSizes) {
  WriteProfileString("TCPIPPorts", "IP_A", "10.0.0.1,0,9100,0,,");
  WriteProfileString("TCPIPPorts", "Second", "10.0.0.2,1,515,1,lp,");
  ASSERT_TRUE(Load());
  DWORD needed = 0, count = 0;
  ASSERT_TRUE(monitor_->pfnEnumPorts(nullptr, 0, nullptr, 0, &needed, &count));
  EXPECT_EQ(count, 2u);  // level 0: the number only

  // sizeof counts the terminating zero of each literal: 12 + 21 = 33 bytes of fixed text per port
  // at level 2.
  const DWORD text = sizeof "TCP/IP Port" + sizeof "TCP/IP Printing Port";
  struct Case {
    DWORD level;
    DWORD size;
  };
  // The 5 and 7 are "IP_A" and "Second" with their zeros. Level 2 adds 2 * 33 = 66 bytes, since
  // the sum counts the monitor name and the description once for each port. A change to any of
  // these texts changes the expected size.
  for (Case c : {Case{1, 2 * sizeof(PORT_INFO_1A) + 5 + 7},
                 Case{2, 2 * sizeof(PORT_INFO_2A) + 5 + 7 + 2 * text}}) {
    // The 64 spare bytes are not told to the monitor; their 0xCC filling makes a write past the
    // stated size visible.
    std::vector<BYTE> buffer(c.size + 64, 0xCC);
    // One byte too few has to fail, and still answer the full size needed, with a count of 0, so
    // that a caller can allocate and ask again.
    EXPECT_FALSE(monitor_->pfnEnumPorts(nullptr, c.level, buffer.data(), c.size - 1, &needed, &count));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, c.size) << "level " << c.level;
    EXPECT_EQ(count, 0u);
    ASSERT_TRUE(monitor_->pfnEnumPorts(nullptr, c.level, buffer.data(), c.size, &needed, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(buffer[c.size], 0xCC);  // nothing past the size given
    if (c.level == 2) {
      auto* ports = reinterpret_cast<PORT_INFO_2A*>(buffer.data());
      EXPECT_STREQ(ports[1].pPortName, "Second");
      EXPECT_STREQ(ports[1].pMonitorName, "TCP/IP Port");
      EXPECT_STREQ(ports[1].pDescription, "TCP/IP Printing Port");
      EXPECT_EQ(ports[1].fPortType, static_cast<DWORD>(PORT_TYPE_WRITE));
      EXPECT_EQ(ports[1].Reserved, 0u);
      // Texts fill the buffer from its end, after the records.
      EXPECT_GE(reinterpret_cast<BYTE*>(ports[0].pDescription), buffer.data() + 2 * sizeof(PORT_INFO_2A));
    }
  }
  // No buffer is given here either, so this also shows that a bad level is reported as such and
  // not as a buffer that is too small.
  EXPECT_FALSE(monitor_->pfnEnumPorts(nullptr, 3, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

TEST_F(MonitorTest, PortFormAddsConfiguresAndDeletes) {
  ASSERT_TRUE(Load());
  // The helper's defaults give the entry its fields in order: address, LPR flag, port number, byte
  // counting, queue, and an empty end after the last comma.
  ASSERT_EQ(AddPort("IP_127.0.0.1"), 0u);
  EXPECT_EQ(EntryOf("IP_127.0.0.1"), "127.0.0.1,0,9100,0,,");
  EXPECT_EQ(AddPort("ip_127.0.0.1"), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

  // tcpmonx keeps the address in the registry as well.
  EXPECT_EQ(RegisteredAddress("IP_127.0.0.1"), "127.0.0.1");

  // Names and values that would break WIN.INI, the registry path or the
  // entry are refused, and nothing is added.
  EXPECT_EQ(AddPort("COM2"), static_cast<DWORD>(ERROR_INVALID_NAME));
  // A backslash separates registry keys and '=' ends a key in WIN.INI. In the values below, a
  // comma would start a new field of the entry, 70000 is above the highest port number, 65535, and
  // a line feed would break the line.
  EXPECT_EQ(AddPort("a\\b"), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(AddPort("x=y"), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(AddPort("P1", "10.0.0.1,1"), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(AddPort("P2", "10.0.0.1", false, 70000), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(AddPort("P3", "10.0.0.1", true, 515, "q\nx"), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(PortNames(), Names{"IP_127.0.0.1"});

  // Filled by hand because the AddPort helper reaches only the add export. Configuring replaces
  // the whole entry under the same name; the port number stays the 9100 given, even though the
  // port is now an LPR one.
  TCPMON_PORT_DATA data{};
  lstrcpyn(data.szPortName, "IP_127.0.0.1", sizeof data.szPortName);
  lstrcpyn(data.szAddress, "printer.example", sizeof data.szAddress);
  data.dwLpr = 1;
  data.dwPortNumber = 9100;
  lstrcpyn(data.szQueue, "lp", sizeof data.szQueue);
  data.dwByteCounting = 1;
  ASSERT_TRUE(Export<PFN_TCPMON_CONFIGURE_PORT>(TCPMON_CONFIGURE_PORT_EXPORT)(&data));
  EXPECT_EQ(EntryOf("IP_127.0.0.1"), "printer.example,1,9100,1,lp,");
  TCPMON_PORT_DATA back{};
  ASSERT_TRUE(Export<PFN_TCPMON_GET_PORT>(TCPMON_GET_PORT_EXPORT)("ip_127.0.0.1", &back));
  EXPECT_STREQ(back.szAddress, "printer.example");
  EXPECT_EQ(back.dwByteCounting, 1u);
  // The other fields are still the ones just accepted, so the refusal comes from the name alone:
  // configuring does not add a port.
  lstrcpyn(data.szPortName, "Unknown", sizeof data.szPortName);
  EXPECT_FALSE(Export<PFN_TCPMON_CONFIGURE_PORT>(TCPMON_CONFIGURE_PORT_EXPORT)(&data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));

  // With no one to answer, the dialogs take their default button: Add Port
  // has no name and cancels, Configure Port keeps the entry.
  EXPECT_FALSE(monitor_->pfnAddPort(nullptr, nullptr, const_cast<LPSTR>(TCPMON_MONITOR_NAME)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
  EXPECT_TRUE(monitor_->pfnConfigurePort(nullptr, nullptr, const_cast<LPSTR>("IP_127.0.0.1")));
  EXPECT_EQ(EntryOf("IP_127.0.0.1"), "printer.example,1,9100,1,lp,");

  // The port was added without the ':', so deleting finds names as loosely as opening does. The
  // port has to leave both the monitor's list and WIN.INI, or it would be back at the next load.
  ASSERT_TRUE(monitor_->pfnDeletePort(nullptr, nullptr, const_cast<LPSTR>("IP_127.0.0.1:")));
  EXPECT_EQ(PortNames(), Names{});
  EXPECT_EQ(EntryOf("IP_127.0.0.1"), "");
  EXPECT_FALSE(monitor_->pfnDeletePort(nullptr, nullptr, const_cast<LPSTR>("IP_127.0.0.1")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
}

TEST_F(MonitorTest, SecondBuildWritesNoRegistryValue) {
  ASSERT_TRUE(Load("tcpmon.dll"));
  ASSERT_EQ(AddPort("IP_10.1.1.1", "10.1.1.1"), 0u);
  EXPECT_EQ(EntryOf("IP_10.1.1.1"), "10.1.1.1,0,9100,0,,");
  // "(none)" means that the port's key could not be opened at all, while the WIN.INI entry is the
  // same as the other module writes.
  EXPECT_EQ(RegisteredAddress("IP_10.1.1.1"), "(none)");
}

TEST_F(MonitorTest, APortInUseIsNotDeleted) {
  WriteProfileString("TCPIPPorts", "IP_A", "127.0.0.1,0,9100,0,,");
  ASSERT_TRUE(Load());
  HANDLE h = nullptr;
  // An open handle is enough to count as use; no document is started on it.
  ASSERT_TRUE(monitor_->pfnOpenPort(const_cast<LPSTR>("IP_A"), &h));
  EXPECT_FALSE(monitor_->pfnDeletePort(nullptr, nullptr, const_cast<LPSTR>("IP_A")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_TRUE(monitor_->pfnClosePort(h));
  EXPECT_TRUE(monitor_->pfnDeletePort(nullptr, nullptr, const_cast<LPSTR>("IP_A")));
  // The handle of a deleted port is refused, not used.
  DWORD written = 0;
  // The handle was closed before the port was deleted, so the monitor has to recognise a stale
  // value before it uses what the handle stood for.
  EXPECT_FALSE(monitor_->pfnWritePort(h, reinterpret_cast<LPBYTE>(const_cast<char*>("x")), 1, &written));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(MonitorTest, StartDocPortNeedsAUsableEntryAndAFreePort) {
  WriteProfileString("TCPIPPorts", "NoAddress", ",0,9100,0,,");
  WriteProfileString("TCPIPPorts", "NoNumber", "127.0.0.1,0,0,0,,");
  WriteProfileString("TCPIPPorts", "Good", "127.0.0.1,0,9100,0,,");
  ASSERT_TRUE(Load());
  struct Case {
    const char* port;
    DWORD error;
  };
  // Both entries load as ports; what they lack is noticed when a document starts, each with an
  // error of its own.
  for (Case c : {Case{"NoAddress", ERROR_BAD_NETPATH}, Case{"NoNumber", ERROR_INVALID_PARAMETER}}) {
    mfp::PortJob job;
    EXPECT_FALSE(job.Start(c.port, "doc", 1));
    EXPECT_EQ(GetLastError(), c.error) << c.port;
  }
  mfp::PortJob first, second;
  ASSERT_TRUE(first.Start("Good", "doc", 1));
  // A port takes one document at a time, from its start to its end, whatever the job id.
  EXPECT_FALSE(second.Start("Good", "doc", 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
  EXPECT_TRUE(first.End());  // nothing written: nothing sent
}

TEST_F(MonitorTest, OutputFilesAreReplacedAndOnlyRegularFiles) {
  WriteProfileString("TCPIPPorts", "IP_A", "127.0.0.1,0,9100,0,,");
  ASSERT_TRUE(Load());
  std::string out = LinuxPath("C:\\out.prn");
  // The older file is longer than the 9 bytes of the new job, so writing over it without emptying
  // it first would leave a tail of 'x'.
  mfp::test::WriteWholeFile(out, std::string(5000, 'x'));
  ASSERT_EQ(Print("IP_A", {"short ", "job"}, "doc", "C:\\out.prn"), 0u);
  EXPECT_EQ(mfp::test::ReadWholeFile(out), "short job");  // nothing of the older file is left

  fs::create_directories(LinuxPath("C:\\folder"));
  // Any error will do here and for the link below; what counts is that the job fails.
  EXPECT_NE(Print("IP_A", {"x"}, "doc", "C:\\folder"), 0u);
  // A symbolic link is not followed, so the file it names keeps its bytes.
  std::string target = root_ + "/target.txt";
  mfp::test::WriteWholeFile(target, "keep");
  fs::create_symlink(target, LinuxPath("C:\\link.prn"));
  EXPECT_NE(Print("IP_A", {"x"}, "doc", "C:\\link.prn"), 0u);
  EXPECT_EQ(mfp::test::ReadWholeFile(target), "keep");
}

TEST_F(MonitorTest, AFailingFileWriteEndsWithinItsLimit) {
  SetSetting("TransmissionRetryTimeout", 100);
  WriteProfileString("TCPIPPorts", "IP_A", "127.0.0.1,0,9100,0,,");
  ASSERT_TRUE(Load());
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("IP_A", "doc", 1, "C:\\big.prn"));
  // While the job writes, no file may grow past 4096 bytes: its second
  // write fails for good.
  std::string data(6000, 'a');
  // Of the 6000 bytes the first 4096 fit and the other 1904 never do, so the retries last until
  // TransmissionRetryTimeout ends them.
  bool written = WithFileSizeLimit(4096, [&] { return job.Write(data.data(), static_cast<DWORD>(data.size())); });
  // Taken before any check runs, since the test framework's own calls could change the last error.
  DWORD error = GetLastError();
  EXPECT_FALSE(written);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_COUNTER_TIMEOUT));
  // The failed write does not make ending the job fail, and the 4096 bytes already written stay in
  // the file.
  EXPECT_TRUE(job.End());
  EXPECT_EQ(fs::file_size(LinuxPath("C:\\big.prn")), 4096u);
}

// Fixture for ports that come from the list of network connections instead of WIN.INI. The base
// class empties that list before and after each test, so a test sees only the connections it sets
// itself.
class DiscoveryTest : public MonitorTest {
 protected:
  // The base set-up comes first because it makes the fresh root that the setting is written to;
  // the tests call Load only after both.
  void SetUp() override {
    MonitorTest::SetUp();
    SetSetting("DiscoveryWait", 20000);  // EnumPorts sees each discovery's result, however busy the machine
  }

  static mfp::NetConnection Printer(const char* local, const char* remote) {
    return mfp::NetConnection{RESOURCETYPE_PRINT, local, remote, "", ""};
  }

  // The network ports EnumPorts level 2 answers: name -> description.
  std::vector<std::pair<std::string, std::string>> NetworkPorts() {
    std::vector<std::pair<std::string, std::string>> found;
    DWORD needed = 0, count = 0;
    // The first call only learns the size, the second fills the buffer. Each is a full EnumPorts
    // call, so each may start a discovery. If the second fails, the answer is an empty list.
    monitor_->pfnEnumPorts(nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (!monitor_->pfnEnumPorts(nullptr, 2, buffer.data(), needed, &needed, &count)) return found;
    auto* ports = reinterpret_cast<PORT_INFO_2A*>(buffer.data());
    // The type has to match exactly: ports from WIN.INI carry PORT_TYPE_WRITE alone and are left
    // out.
    for (DWORD i = 0; i < count; ++i)
      if (ports[i].fPortType == (PORT_TYPE_WRITE | PORT_TYPE_REDIRECTED))
        found.emplace_back(ports[i].pPortName, ports[i].pDescription);
    return found;
  }
  using Found = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(DiscoveryTest, NoNetworkNoDiscovery) {
  // The set-up left no connections, and that is what the monitor finds as it loads.
  ASSERT_TRUE(Load());
  mfp::SetNetworkConnections({Printer("LPT2", "\\\\SERVER\\Laser")});  // after the start: discovery stays off
  EXPECT_EQ(NetworkPorts(), Found{});
}

TEST_F(DiscoveryTest, ConnectedPrintersComeAndGo) {
  // With no interval to wait out, each listing below looks at the connections again.
  SetSetting("RefreshInterval", 0);
  // One local name has a ':' and the other has none; both are listed with it, and the remote name
  // becomes the description.
  mfp::SetNetworkConnections({Printer("LPT2", "\\\\SERVER\\Laser"), Printer("LPT3:", "\\\\OTHER\\Colour")});
  ASSERT_TRUE(Load());
  EXPECT_EQ(NetworkPorts(), (Found{{"LPT2:", "\\\\SERVER\\Laser"}, {"LPT3:", "\\\\OTHER\\Colour"}}));

  // A network printer with no entry cannot take a job.
  mfp::PortJob job;
  // The port is known, so the error is the one for a missing address and not ERROR_UNKNOWN_PORT.
  EXPECT_FALSE(job.Start("LPT2:", "doc", 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_NETPATH));

  // Both disappear; the one the spooler holds open stays until it is closed.
  HANDLE held = nullptr;
  ASSERT_TRUE(monitor_->pfnOpenPort(const_cast<LPSTR>("LPT3"), &held));
  // Emptying the list after the load does not turn discovery off, otherwise LPT2 would stay
  // listed.
  mfp::SetNetworkConnections({});
  EXPECT_EQ(NetworkPorts(), (Found{{"LPT3:", "\\\\OTHER\\Colour"}}));
  EXPECT_TRUE(monitor_->pfnClosePort(held));
  // Closing the last handle lets the next listing drop the port.
  EXPECT_EQ(NetworkPorts(), Found{});
}

TEST_F(DiscoveryTest, AtMostOneDiscoveryPerRefreshInterval) {
  // RefreshInterval is not set here, so the monitor's default applies. Both listings have to fall
  // within it: the second still answers LPT2 alone, although LPT4 is already connected.
  mfp::SetNetworkConnections({Printer("LPT2", "\\\\SERVER\\Laser")});
  ASSERT_TRUE(Load());
  EXPECT_EQ(NetworkPorts(), (Found{{"LPT2:", "\\\\SERVER\\Laser"}}));
  // Within the 10 seconds the list is not looked at again.
  mfp::SetNetworkConnections({Printer("LPT2", "\\\\SERVER\\Laser"), Printer("LPT4", "\\\\NEW\\One")});
  EXPECT_EQ(NetworkPorts(), (Found{{"LPT2:", "\\\\SERVER\\Laser"}}));
}

}  // namespace
}  // namespace portmon_test
