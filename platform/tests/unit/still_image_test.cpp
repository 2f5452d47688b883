// Still-image device names, configuration, pipe handles, and the wire
// behaviour of the simulated scanner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

#include "win/errors.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/scansim.h"
#include "win/usbscan.h"

namespace {

using namespace mfp::usb;

// Attached devices live outside the fixture and outlast a test. The table is emptied before each
// test so that nothing left over is found, and afterwards so that nothing is passed on.
class StillImage : public ::testing::Test {
 protected:
  void SetUp() override { DetachAllDevices(); }
  void TearDown() override { DetachAllDevices(); }
};

// The handle shares reading and writing, so several can be open on one device at once. CloseHandle
// on the result is the caller's job.
HANDLE OpenPipe(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_SYSTEM, nullptr);
}

// A device that counts how it is opened and closed.
class CountingDevice : public StillImageDevice {
 public:
  bool Descriptor(DEVICE_DESCRIPTOR& out) override {
    // The four values differ so that a test can tell the fields apart: the descriptor test expects
    // 2 as the product, the second field.
    out = {1, 2, 3, 4};
    return true;
  }
  long Write(int, const BYTE*, size_t size) override { return static_cast<long>(size); }
  long Read(int, BYTE*, size_t, DWORD) override { return 0; }
  bool Open() override {
    ++opens;
    return true;
  }
  void Close() override { ++closes; }
  int opens = 0, closes = 0;
};

// The number may have one to three digits, case and slash direction do not matter, and the pipe
// part may be absent. Once a backslash follows the number, exactly one pipe number must come after
// it: "Usbscan7\" and "Usbscan7\0\1" both fail. Usbscan8 is well formed but has no device
// attached.
TEST_F(StillImage, PipeNames) {
  auto device = std::make_shared<CountingDevice>();
  AttachDevice(7, device);
  AttachDevice(123, device);
  const struct {
    const char* name;
    DWORD error;  // 0: opens
  } cases[] = {
      {"\\\\.\\Usbscan7\\0", 0},   {"\\\\.\\USBSCAN7\\2", 0},     {"//./usbscan7/2", 0},
      {"\\\\.\\Usbscan7", 0},      {"\\\\.\\Usbscan123\\5", 0},   {"\\\\.\\Usbscan8\\0", ERROR_FILE_NOT_FOUND},
      {"\\\\.\\Usbscan1234", ERROR_FILE_NOT_FOUND}, {"\\\\.\\Usbscan\\0", ERROR_FILE_NOT_FOUND},
      {"\\\\.\\Usbscan7\\", ERROR_FILE_NOT_FOUND},  {"\\\\.\\Usbscan7x", ERROR_FILE_NOT_FOUND},
      {"\\\\.\\Usbscan7\\0\\1", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Clearing the last error keeps the code of an earlier case from satisfying the check of this
    // one.
    SetLastError(0);
    HANDLE h = OpenPipe(c.name);
    if (c.error == 0) {
      EXPECT_NE(h, INVALID_HANDLE_VALUE) << c.name;
      CloseHandle(h);
    } else {
      EXPECT_EQ(h, INVALID_HANDLE_VALUE) << c.name;
      EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
  }
}

TEST_F(StillImage, DeviceOpensWithItsFirstPipeAndClosesAfterItsLast) {
  auto device = std::make_shared<CountingDevice>();
  AttachDevice(0, device);
  // The count is taken before either pipe is open, so the last comparison shows that both handles
  // were given back.
  const size_t handles = mfp::OpenHandleCount();
  HANDLE a = OpenPipe("\\\\.\\Usbscan0\\0");
  HANDLE b = OpenPipe("\\\\.\\Usbscan0\\2");
  // The second pipe joins the device that the first one opened, so Open ran once for two handles.
  // Close likewise has to wait until neither handle is left.
  EXPECT_EQ(device->opens, 1);
  CloseHandle(a);
  EXPECT_EQ(device->closes, 0);
  CloseHandle(b);
  EXPECT_EQ(device->closes, 1);
  EXPECT_EQ(mfp::OpenHandleCount(), handles);
}

TEST_F(StillImage, DescriptorRequestAndItsRefusals) {
  AttachDevice(0, std::make_shared<CountingDevice>());
  HANDLE device = OpenPipe("\\\\.\\Usbscan0");
  DEVICE_DESCRIPTOR d = {};
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(device, IOCTL_GET_DEVICE_DESCRIPTOR, nullptr, 0, &d, sizeof d, &returned, nullptr));
  // Four fields of 16 bits make 8 bytes. The request below offers 7, one byte too few, and is
  // refused rather than answered in part.
  EXPECT_EQ(returned, 8u);
  EXPECT_EQ(d.usProductId, 2);
  EXPECT_FALSE(DeviceIoControl(device, IOCTL_GET_DEVICE_DESCRIPTOR, nullptr, 0, &d, 7, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(DeviceIoControl(device, 0x12345, nullptr, 0, &d, sizeof d, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
  // The device itself has no pipe to read or write.
  BYTE byte = 0;
  DWORD done;
  EXPECT_FALSE(WriteFile(device, &byte, 1, &done, nullptr));
  EXPECT_FALSE(ReadFile(device, &byte, 1, &done, nullptr));
  CloseHandle(device);
  // The handle value is kept after closing to show that a stale handle is told apart from an open
  // one that has no pipe.
  EXPECT_FALSE(ReadFile(device, &byte, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(StillImage, ConfigurationText) {
  // Semicolons part the entries, a colon starts the options of an entry and commas part the
  // options. Number 1 is not named, so it stays without a device.
  ASSERT_TRUE(ConfigureDevices("0=simulator;3=simulator:pid=0x0999,jam"));
  EXPECT_NE(FindDevice(0), nullptr);
  EXPECT_EQ(FindDevice(1), nullptr);
  // FindDevice answers the general device type, and Options() belongs to the simulator, hence the
  // cast. It gives null if the device is of another kind.
  auto sim = std::dynamic_pointer_cast<ScannerSimulator>(FindDevice(3));
  ASSERT_NE(sim, nullptr);
  EXPECT_EQ(sim->Options().productId, 0x0999);
  EXPECT_TRUE(sim->Options().paperJam);
  // Each text has one mistake: an unknown kind, a number that is none, a missing equals sign, four
  // digits, an unknown option, or 70000, which does not fit in 16 bits. The last text begins with
  // a valid entry and is still refused as a whole.
  for (const char* bad : {"0=scanner", "x=simulator", "0simulator", "1000=simulator", "0=simulator:bogus",
                          "0=simulator:pid=70000", "0=simulator;1=libusb"}) {
    EXPECT_FALSE(ConfigureDevices(bad)) << bad;
    EXPECT_NE(FindDevice(0), nullptr) << bad;  // the configuration stays
  }
  ASSERT_TRUE(ConfigureDevices(""));
  EXPECT_EQ(FindDevice(0), nullptr);
  // Lines, comments and what is wrong.
  ASSERT_TRUE(ConfigureDevices("# scanners\n 0=simulator ; 2=simulator:serial=desk-1 # the one at the desk\n"));
  EXPECT_NE(FindDevice(2), nullptr);
  // The identity joins vendor and product as four hex digits each with the serial. The entry sets
  // only the serial, so the two numbers are the defaults.
  EXPECT_EQ(FindDevice(2)->Identity(), "0000-0423-desk-1");
  EXPECT_EQ(FindDevice(0)->Identity(), "");
  const struct {
    const char* text;
    const char* problem;
  } problems[] = {
      {"0=simulator\n1=scanner", "line 2, entry \"1=scanner\": unknown device kind \"scanner\" (known: simulator)"},
      {"x=simulator", "line 1, entry \"x=simulator\": device number \"x\" is not a number"},
      {"0=simulator:serial=a/b", "line 1, entry \"0=simulator:serial=a/b\": unknown or malformed simulator option "
                                 "\"serial=a/b\""},
  };
  for (const auto& p : problems) {
    std::string why;
    EXPECT_FALSE(ConfigureDevices(p.text, &why));
    EXPECT_EQ(why, p.problem);
  }
}

TEST_F(StillImage, TheDeviceItselfOpenedWithoutSharingIsClaimed) {
  // A claim is an open of the device name without a pipe and with share mode 0. It asks for no
  // access either, so it is the missing sharing that shuts out the second claim.
  auto claim = [](const char* name) {
    return CreateFileA(name, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_SYSTEM, nullptr);
  };
  ASSERT_TRUE(ConfigureDevices("0=simulator;1=simulator"));
  HANDLE a = claim("\\\\.\\Usbscan0");
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  EXPECT_EQ(claim("\\\\.\\Usbscan0"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Pipes and shared opens are not claims; another device is free.
  HANDLE pipe = OpenPipe("\\\\.\\Usbscan0\\0");
  EXPECT_NE(pipe, INVALID_HANDLE_VALUE);
  HANDLE b = claim("\\\\.\\Usbscan1");
  EXPECT_NE(b, INVALID_HANDLE_VALUE);
  CloseHandle(a);
  // The pipe on this device is still open here, so an open pipe does not hinder a new claim. Only
  // the first claim's handle had to go.
  HANDLE again = claim("\\\\.\\Usbscan0");
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  for (HANDLE h : {pipe, b, again}) CloseHandle(h);

  // Two simulators standing for one physical device: one claim between
  // them, as between processes.
  const std::string serial = "claim" + std::to_string(getpid());
  ASSERT_TRUE(ConfigureDevices("0=simulator:serial=" + serial + ";1=simulator:serial=" + serial));
  a = claim("\\\\.\\Usbscan0");
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  // The device numbers differ but vendor, product and serial agree, so the claim on device 0 also
  // covers device 1.
  EXPECT_EQ(claim("\\\\.\\Usbscan1"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(a);
  b = claim("\\\\.\\Usbscan1");
  EXPECT_NE(b, INVALID_HANDLE_VALUE);
  CloseHandle(b);
  const std::string lock = DeviceLockFolder() + "/mfp-usbscan-0000-0423-" + serial + ".lock";
  // The lock file outlasts the handles that used it. Removing it cleans up and also proves that it
  // was made under the name built from the identity.
  EXPECT_EQ(unlink(lock.c_str()), 0);
}

TEST_F(StillImage, SimulatorOptionsText) {
  SimulatorOptions o;
  ASSERT_TRUE(ParseSimulatorOptions(
      "vid=0x1234,pid=1059,status-probe=3,status-prepare=1,status-scan=2@50,feeder,jam,short=11:4,long=13:2,"
      "stall=14@3,params=10:20:8:19,align=256,extra-lines=5,lenient-size,no-descriptor",
      o));
  EXPECT_EQ(o.vendorId, 0x1234);
  // Numbers may be decimal or hexadecimal: 1059 is 4 * 256 + 2 * 16 + 3, which is 0x0423.
  EXPECT_EQ(o.productId, 0x0423);
  EXPECT_EQ(o.statusIdle, 3);
  EXPECT_EQ(o.statusArmed, 1);
  EXPECT_EQ(o.statusScanning, 2);
  // The text "2@50" splits at the @ into the status 2 and the number of reads, 50, after which it
  // is reported. "14@3" for the stall is split the same way.
  EXPECT_EQ(o.scanStatusAfterReads, 50u);
  // Two options work by negation: lenient-size turns strictTransferSize off, and no-descriptor
  // turns descriptorFails on.
  EXPECT_TRUE(o.documentInFeeder && o.paperJam && o.descriptorFails && !o.strictTransferSize);
  EXPECT_EQ(o.shortReplyCode, 11);
  EXPECT_EQ(o.shortReplyBytes, 4u);
  EXPECT_EQ(o.longReplyCode, 13);
  EXPECT_EQ(o.longReplyExtra, 2u);
  EXPECT_EQ(o.stallCode, 14);
  EXPECT_EQ(o.stallAfter, 3u);
  EXPECT_TRUE(o.overrideParameters);
  // The four numbers of params are raw pixels, raw lines, pixels and lines, so 10:20:8:19 puts 20
  // in rawLines and 19 in lines.
  EXPECT_EQ(o.parameters.rawLines, 20);
  EXPECT_EQ(o.parameters.lines, 19);
  EXPECT_EQ(o.pixelAlign, 256u);
  EXPECT_EQ(o.extraLines, 5u);
  // These cover a missing value, 256 for a one-byte status, three and five numbers where params
  // needs four, an alignment of zero, a negative id and a value given to the plain switch jam.
  for (const char* bad : {"status-probe", "status-probe=256", "short=9", "params=1:2:3", "params=1:2:3:4:5",
                          "align=0", "pid=-1", "jam=1", "stall=x"})
    EXPECT_FALSE(ParseSimulatorOptions(bad, o)) << bad;
}

// The simulator's side of the protocol, driven block by block.
class Wire : public ::testing::Test {
 protected:
  // A command is 64 bytes: 3, the command code, four zero bytes, then the parameters from byte 6
  // on. Bytes not given stay zero. The copy has no limit of its own, so params may hold at most 58
  // bytes.
  std::array<BYTE, 64> Block(BYTE code, std::vector<BYTE> params = {}) {
    std::array<BYTE, 64> b{};
    b[0] = 3;
    b[1] = code;
    std::copy(params.begin(), params.end(), b.begin() + 6);
    return b;
  }
  void Send(BYTE code, std::vector<BYTE> params = {}) {
    auto b = Block(code, params);
    // A failed ASSERT leaves only this helper, not the test that called it. That test goes on and
    // fails again at its next reply.
    ASSERT_EQ(sim.Write(0, b.data(), 64), 64);
  }
  // Reads from pipe 2 and cuts the buffer to the bytes that came. When the read fails the answer
  // is negative and out keeps its full size, filled with zeros, so callers check the result first.
  long Receive(std::vector<BYTE>& out, size_t size) {
    out.assign(size, 0);
    long n = sim.Read(2, out.data(), size, 1000);
    if (n >= 0) out.resize(n);
    return n;
  }
  BYTE Status() {
    Send(9);
    std::vector<BYTE> r;
    // A fatal ASSERT needs a function returning void, so this helper and Parameters() use EXPECT.
    EXPECT_EQ(Receive(r, 1), 1);
    return r.empty() ? 0xFF : r[0];
  }
  // Window: resolution code, mode code, width and height in 1/600 inch.
  void Window(BYTE resolution, BYTE mode, WORD width, WORD height) {
    // Width and height go out low byte first: 4960 is 0x1360 and is sent as 0x60, 0x13. They
    // follow eight other parameter bytes and so start at byte 14 of the block.
    Send(12, {resolution, mode, 5, 255, 0, 0, 0, 0, BYTE(width), BYTE(width >> 8), BYTE(height), BYTE(height >> 8), 0});
  }
  std::vector<WORD> Parameters() {
    Send(11);
    std::vector<BYTE> r;
    EXPECT_EQ(Receive(r, 8), 8);
    std::vector<WORD> p;
    // Each word arrives low byte first. The loop bound skips an odd last byte, so a short reply
    // gives fewer than four words instead of reading past the end.
    for (size_t i = 0; i + 1 < r.size(); i += 2) p.push_back(static_cast<WORD>(r[i] | r[i + 1] << 8));
    return p;
  }
  // The total is sent low byte first: 400 becomes 0x90, 0x01, 0, 0.
  void TransferSize(DWORD total) { Send(8, {BYTE(total), BYTE(total >> 8), BYTE(total >> 16), BYTE(total >> 24), 1}); }
  // GoogleTest builds a new fixture for every test, so each starts with a simulator that has seen
  // no command. It is driven directly and never attached to a device number.
  ScannerSimulator sim;
};

TEST_F(Wire, WindowsGiveParametersByResolution) {
  const struct {
    BYTE code;
    WORD width, height;
    std::vector<WORD> params;  // raw pixels, raw lines, pixels, lines
  } cases[] = {
      {2, 4960, 7015, {4960, 7015, 4960, 7015}},
      {1, 4960, 7015, {2480, 3507, 2480, 3507}},
      {0, 5102, 6590, {1280, 1647, 1275, 1647}},
      {255, 5102, 8409, {640, 1051, 637, 1051}},  // the prescan: 75 dpi
  };
  // At 150 dpi, code 0, 5102 / 4 gives 1275 pixels and 6590 / 4 gives 1647 lines, both rounded
  // down. The raw width is the next multiple of 16, here 1280. 4960 and 2480 already are such
  // multiples and stay as they are.
  for (const auto& c : cases) {
    Window(c.code, 3, c.width, c.height);
    EXPECT_EQ(Parameters(), c.params) << int(c.code);
    EXPECT_EQ(Status(), 0);
  }
}

TEST_F(Wire, RefusedWindowsAndTransferSizesAreMachineErrors) {
  EXPECT_EQ(Parameters(), (std::vector<WORD>{0, 0, 0, 0}));  // no window yet
  Window(3, 3, 600, 600);  // no such resolution
  EXPECT_EQ(Parameters(), (std::vector<WORD>{0, 0, 0, 0}));
  EXPECT_EQ(Status(), 2);
  Window(2, 2, 600, 1);  // one gray line of 600 pixels, 608 raw
  EXPECT_EQ(Status(), 0);
  // 600 counts only the visible pixels. The size has to count the raw line, 38 * 16 = 608 bytes,
  // as the second attempt does.
  TransferSize(600);
  EXPECT_EQ(Status(), 2);
  Window(2, 2, 600, 1);
  TransferSize(608);
  EXPECT_EQ(Status(), 0);
}

TEST_F(Wire, DataFlowsOnlyDuringAScanAndEndScanDropsTheRest) {
  std::vector<BYTE> r;
  Send(14, {10, 0, 0, 0});
  EXPECT_EQ(Receive(r, 10), -1);  // nothing to read outside a scan
  EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);

  Window(0, 0, 600, 80);  // B/W, 150 x 20: 160 raw pixels, 20 bytes a line
  TransferSize(20 * 20);
  Send(14, {30, 0, 0, 0});
  ASSERT_EQ(Receive(r, 30), 30);
  // Pixel x of line 0 is black where (x / 8 + 0) is odd: bytes 0x00, 0xFF, ...
  EXPECT_EQ(r[0], 0x00);
  EXPECT_EQ(r[1], 0xFF);
  EXPECT_EQ(r[18], 0x00);  // pixels 144..149, then padding
  EXPECT_EQ(r[19], 0x00);
  EXPECT_EQ(r[20], 0x00);  // line 1 starts again
  // This request is answered but not read before command 10 ends the scan. The request after that
  // fails for another reason: no scan is running any more.
  Send(14, {10, 0, 0, 0});
  Send(10);
  EXPECT_EQ(Receive(r, 10), -1);  // the unread answer was dropped
  Send(14, {10, 0, 0, 0});
  EXPECT_EQ(Receive(r, 10), -1);
}

TEST_F(Wire, TheLastReadOfAScanIsShortAndAnOversizedOneFails) {
  Window(0, 2, 600, 8);  // gray, 150 x 2, raw 160
  TransferSize(320);
  std::vector<BYTE> r;
  Send(14, {0x2C, 0x01, 0, 0});  // 300 of 320
  ASSERT_EQ(Receive(r, 300), 300);
  // Pixel 149 is the last of the picture and 150 the first of the ten filler bytes that bring the
  // line to 160.
  EXPECT_EQ(r[149], mfp::usb::SimulatedGraySample(149, 0));
  EXPECT_EQ(r[150], kSimulatedFiller);
  Send(14, {100, 0, 0, 0});
  // Two raw lines are 320 bytes and 300 are gone, so a request for 100 gets the remaining 20 and
  // no error.
  EXPECT_EQ(Receive(r, 100), 20);

  SimulatorOptions o;
  o.longReplyCode = 9;
  o.longReplyExtra = 1;
  sim.SetOptions(o);
  Send(9);
  // The status reply is now two bytes long and the buffer holds one. The read fails as a whole
  // instead of handing over the first byte.
  EXPECT_EQ(Receive(r, 1), -1);
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
}

TEST_F(Wire, StatusFaultsByPhaseAndAStall) {
  SimulatorOptions o;
  o.statusIdle = 3;
  o.statusArmed = 1;
  o.statusScanning = 2;
  o.scanStatusAfterReads = 1;
  o.stallCode = 11;
  o.stallAfter = 1;
  sim.SetOptions(o);
  EXPECT_EQ(Status(), 3);
  Window(1, 2, 600, 600);
  EXPECT_EQ(Status(), 1);
  // With the strict check on, a total of zero would count as a wrong size and hide the status of
  // the scanning phase.
  o.strictTransferSize = false;
  sim.SetOptions(o);
  TransferSize(0);
  EXPECT_EQ(Status(), 0);  // no data read yet
  std::vector<BYTE> r;
  Send(14, {1, 0, 0, 0});
  EXPECT_EQ(Receive(r, 1), 1);
  EXPECT_EQ(Status(), 2);
  // The stall is set to come after one command 11, so this first one is still answered in full.
  EXPECT_EQ(Parameters().size(), 4u);
  Send(11);  // the second parameter request: the device hangs
  EXPECT_EQ(Receive(r, 8), -1);
  Send(9);
  EXPECT_EQ(Receive(r, 1), -1);
  // Four calls of Status() and the unanswered request make five. Commands are counted even while
  // the device hangs, and the second SetOptions did not reset the count.
  EXPECT_EQ(sim.CommandCount(9), 5u);
}

TEST_F(Wire, BlocksOtherThanSixtyFourBytesAreRefused) {
  // The bytes begin like a proper status request, so only the size or the pipe can be the reason
  // for a refusal. The array has 65 bytes so that the longest write stays inside it.
  BYTE block[65] = {3, 9};
  EXPECT_EQ(sim.Write(0, block, 65), -1);
  EXPECT_EQ(sim.Write(0, block, 63), -1);
  EXPECT_EQ(sim.Write(2, block, 64), -1);  // the data pipe is for reading
  EXPECT_TRUE(sim.Commands().empty());
}

}  // namespace
