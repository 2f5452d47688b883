// Printers: their registry layout and the 32-bit calls that read and
// change them, with the Windows size answers.
#include <cstring>
#include <string>
#include <vector>

#include "spool_test_support.h"
#include "win/printerdata.h"
#include "win/registry.h"

namespace mfp::test {
namespace {

// Adds, reads, changes, lists and deletes printers through the 32-bit calls and compares the
// answers with what the registry holds. RegText reads the stored values behind the spooler's back,
// while GetInfo runs the size query and fill that every GetPrinter level must obey. Records
// answered by GetPrinter carry pointers into their own buffer, so that buffer has to live,
// unmoved, as long as the record is used. Handles from Open are closed by the test that asked for
// them.
class SpoolPrintersTest : public SpoolFixture {
 protected:
  // Turns a value into text so that one comparison covers type and content: a REG_DWORD of 576
  // reads "dword:576", a REG_SZ reads as itself, and other types, an absent value and an absent
  // key each have their own marker in angle brackets.
  static std::string RegText(const char* printer, const char* value) {
    HKEY key = nullptr;
    std::string path = std::string(MFP_PRINTERS_KEY "\\") + printer;
    if (RegOpenKey(HKEY_LOCAL_MACHINE, path.c_str(), &key) != ERROR_SUCCESS) return "<no key>";
    // Zeroed so that the text ends even if a value is stored without its terminator.
    char buffer[512] = {};
    DWORD type = 0, size = sizeof buffer;
    LONG rc = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return "<missing>";
    if (type == REG_DWORD) return "dword:" + std::to_string(*reinterpret_cast<DWORD*>(buffer));
    return type == REG_SZ ? std::string(buffer) : "<type " + std::to_string(type) + ">";
  }

  static HANDLE Open(const char* name) {
    HANDLE h = nullptr;
    // EXPECT and not ASSERT, because ASSERT's plain return does not compile in a function with a
    // result. After a failure the caller gets the null handle.
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>(name), &h, nullptr)) << name;
    return h;
  }

  // GetPrinter with the Windows protocol: a size query, a buffer one byte
  // short, then the exact size. Answers the filled buffer.
  static std::vector<BYTE> GetInfo(HANDLE h, DWORD level) {
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterA(h, level, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_GT(needed, 0u);
    // Sixteen bytes more than asked for, all 0xAB, so that a write past the answered size shows up
    // as a changed byte instead of damaging the heap.
    std::vector<BYTE> buffer(needed + 16, 0xAB);
    DWORD again = 0;
    // One byte short is the tightest refusal: the call must fail, repeat the same size and leave
    // the buffer untouched.
    EXPECT_FALSE(GetPrinterA(h, level, buffer.data(), needed - 1, &again));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(again, needed);
    EXPECT_EQ(buffer[0], 0xAB) << "a short buffer is left alone";
    EXPECT_TRUE(GetPrinterA(h, level, buffer.data(), needed, &again));
    EXPECT_EQ(again, needed);
    EXPECT_EQ(buffer[needed], 0xAB) << "nothing written past the size answered";
    // Drops the guard bytes. Shrinking a vector does not move its storage, and neither does
    // returning it, so the pointers inside the record stay valid for the caller; a copy of the
    // vector would still point into the first one.
    buffer.resize(needed);
    return buffer;
  }

  // Every pointer of a record points inside the buffer answered.
  static bool Inside(const std::vector<BYTE>& buffer, const void* p) {
    // Tests the first byte only, with the end excluded; a null pointer is not inside.
    auto b = reinterpret_cast<const BYTE*>(p);
    return b >= buffer.data() && b < buffer.data() + buffer.size();
  }
};

TEST_F(SpoolPrintersTest, AddPrinterKeepsTheRegistryLayout) {
  // Zeroed, so each field not set below reaches AddPrinter as null or 0; that is how the datatype
  // and location are left out.
  PRINTER_INFO_2A info = {};
  info.pPrinterName = const_cast<LPSTR>("QL Fax");
  info.pPortName = const_cast<LPSTR>("FILE:");
  info.pDriverName = const_cast<LPSTR>("Velloran QL Fax");
  info.pPrintProcessor = const_cast<LPSTR>("PPR.DLL");
  info.pComment = const_cast<LPSTR>("Front office fax");
  info.Attributes = 0x240;
  info.Priority = 1;
  HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(ClosePrinter(h));

  EXPECT_EQ(RegText("QL Fax", "Printer Driver"), "Velloran QL Fax");
  EXPECT_EQ(RegText("QL Fax", "Port"), "FILE:");
  EXPECT_EQ(RegText("QL Fax", "Print Processor"), "PPR.DLL");
  // No datatype was given, so the default is stored rather than left missing.
  EXPECT_EQ(RegText("QL Fax", "Datatype"), "RAW");
  // 0x240 is 576 in decimal, which is how RegText prints it.
  EXPECT_EQ(RegText("QL Fax", "Attributes"), "dword:576");
  EXPECT_EQ(RegText("QL Fax", "Priority"), "dword:1");
  EXPECT_EQ(RegText("QL Fax", "Description"), "Front office fax");
  EXPECT_EQ(RegText("QL Fax", "Location"), "<missing>") << "empty texts are not stored";

  // The printer data of the driver is in the same key.
  char model[64] = {};
  DWORD needed = 0, type = 0;
  // Asked for in lower case, the printer is still found. No call here sets the model, and the
  // answer is the driver's name.
  EXPECT_EQ(DrvGetPrinterData(const_cast<LPSTR>("ql fax"), INT_PD_PRINTER_MODEL, &type, reinterpret_cast<LPBYTE>(model),
                              sizeof model, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_STREQ(model, "Velloran QL Fax");

  // A second printer of that name is refused, whatever its case.
  info.pPrinterName = const_cast<LPSTR>("ql FAX");
  // The rest of the record is the one accepted above, so only the name can be the reason.
  EXPECT_EQ(AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_ALREADY_EXISTS));
}

TEST_F(SpoolPrintersTest, AddPrinterRefusesIncompleteRecords) {
  struct Case {
    const char* name;
    const char* port;
    const char* driver;
    const char* datatype;
    DWORD error;
  } cases[] = {
      {"", "LPT1:", "D", nullptr, ERROR_INVALID_PRINTER_NAME},
      {"a\\b", "LPT1:", "D", nullptr, ERROR_INVALID_PRINTER_NAME},
      {"a,b", "LPT1:", "D", nullptr, ERROR_INVALID_PRINTER_NAME},
      {"P", "", "D", nullptr, ERROR_INVALID_PARAMETER},
      {"P", "LPT1:", nullptr, nullptr, ERROR_INVALID_PARAMETER},
      {"P", "LPT1:", "D", "EMF", ERROR_INVALID_DATATYPE},
  };
  // Each record has one bad field, so the error can be tied to it: a backslash or comma spoils the
  // name, an empty port or null driver is a bad parameter.
  for (const Case& c : cases) {
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<LPSTR>(c.name);
    info.pPortName = const_cast<LPSTR>(c.port);
    info.pDriverName = const_cast<LPSTR>(c.driver);
    info.pDatatype = const_cast<LPSTR>(c.datatype);
    EXPECT_EQ(AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info)), nullptr) << c.name << " " << c.port;
    EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.port;
  }
  EXPECT_TRUE(Jobs().empty());
  HANDLE h = nullptr;
  // Three of the refused records used the name "P", which is valid in itself; none of them may
  // have left a printer behind.
  EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("P"), &h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

// A port no job could ever reach is refused when the printer is added or
// changed, with the error a job to it meets; the printer stays as it was.
TEST_F(SpoolPrintersTest, PortsNoJobCanReachAreRefused) {
  ASSERT_TRUE(AddTestPrinter("Office", "LPT1:"));
  HANDLE h = Open("Office");
  // The last name is written as two literals because a hex escape takes every hex digit that
  // follows: "\x01b" would be the single character 0x1B.
  for (const char* port : {"C:\\..\\..\\..\\x", "\\\\srv\\share\\..\\..\\x", "C:\\OUT\\a*b.prn",
                           "C:\\OUT\\a\x01" "b.prn"}) {
    // Prints to the port as a job's output file first. The error this gives is the measure for the
    // calls below, so the test does not fix which code each port yields.
    DOC_INFO_1A doc = {const_cast<LPSTR>("probe"), const_cast<LPSTR>(port), nullptr};
    EXPECT_EQ(StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc)), 0u) << port;
    // Saved at once, since the calls that follow set the last error again.
    const DWORD printing = GetLastError();
    EXPECT_NE(printing, static_cast<DWORD>(ERROR_SUCCESS)) << port;

    EXPECT_FALSE(AddTestPrinter("Bad", port)) << port;
    EXPECT_EQ(GetLastError(), printing) << port;
    PRINTER_INFO_5A five = {const_cast<LPSTR>("Office"), const_cast<LPSTR>(port), PRINTER_ATTRIBUTE_LOCAL, 1, 2};
    EXPECT_FALSE(SetPrinterA(h, 5, reinterpret_cast<LPBYTE>(&five), 0)) << port;
    EXPECT_EQ(GetLastError(), printing) << port;
    // Read anew for each port, so the record differs from the stored printer in its port alone and
    // nothing else can cause the refusal.
    std::vector<BYTE> two = GetInfo(h, 2);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(two.data());
    info->pPortName = const_cast<LPSTR>(port);
    EXPECT_FALSE(SetPrinterA(h, 2, two.data(), 0)) << port;
    EXPECT_EQ(GetLastError(), printing) << port;
    EXPECT_EQ(RegText("Office", "Port"), "LPT1:");
  }
  // The refusal comes without a half-made key for the new printer.
  EXPECT_EQ(RegText("Bad", "Port"), "<no key>");
  // What a job could reach later stays accepted: a folder made afterwards,
  // "FILE:" (each job names its file), a port a monitor may serve.
  for (const char* port : {"C:\\NOFOLDER\\x.prn", "FILE:", "IP_10.0.0.9", "\\\\srv\\share\\x.prn"}) {
    // Only the form of the port counts here: the folder does not exist and nothing serves the IP
    // port, yet both are accepted.
    PRINTER_INFO_5A five = {const_cast<LPSTR>("Office"), const_cast<LPSTR>(port), PRINTER_ATTRIBUTE_LOCAL, 1, 2};
    EXPECT_TRUE(SetPrinterA(h, 5, reinterpret_cast<LPBYTE>(&five), 0)) << port;
  }
  ClosePrinter(h);
}

TEST_F(SpoolPrintersTest, GetPrinterAnswersEachLevelWithItsExactSize) {
  ASSERT_TRUE(AddTestPrinter("Office", "LPT1:", "PPR"));
  HANDLE h = Open("OFFICE");

  std::vector<BYTE> one = GetInfo(h, 1);
  auto* p1 = reinterpret_cast<PRINTER_INFO_1A*>(one.data());
  EXPECT_STREQ(p1->pName, "Office") << "the name as installed, not as opened";
  EXPECT_STREQ(p1->pDescription, "Office,Velloran QL Fax,");
  // The description takes 23 characters and a terminator, "Office" 7 bytes with its own, and the
  // empty comment a single zero byte: 32 bytes after the structure.
  EXPECT_EQ(one.size(), sizeof(PRINTER_INFO_1A) + strlen("Office,Velloran QL Fax,") + 1 + 7 + 1);

  std::vector<BYTE> two = GetInfo(h, 2);
  auto* p2 = reinterpret_cast<PRINTER_INFO_2A*>(two.data());
  EXPECT_EQ(p2->pServerName, nullptr);
  EXPECT_STREQ(p2->pPrinterName, "Office");
  EXPECT_STREQ(p2->pPortName, "LPT1:");
  EXPECT_STREQ(p2->pDriverName, "Velloran QL Fax");
  EXPECT_STREQ(p2->pPrintProcessor, "PPR");
  EXPECT_STREQ(p2->pDatatype, "RAW");
  // No settings record has been stored for this printer, so the pointer is null.
  EXPECT_EQ(p2->pDevMode, nullptr);
  EXPECT_EQ(p2->Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL));
  EXPECT_EQ(p2->cJobs, 0u);
  // Texts that were never set come back as empty strings inside the buffer, not as null, unlike
  // the server name.
  EXPECT_TRUE(Inside(two, p2->pShareName) && Inside(two, p2->pParameters));

  std::vector<BYTE> five = GetInfo(h, 5);
  auto* p5 = reinterpret_cast<PRINTER_INFO_5A*>(five.data());
  EXPECT_STREQ(p5->pPortName, "LPT1:");
  // The timeouts answered when none has been stored for the printer, in milliseconds.
  EXPECT_EQ(p5->DeviceNotSelectedTimeout, 15000u);
  EXPECT_EQ(p5->TransmissionRetryTimeout, 45000u);
  // Only two texts follow the structure: "Office" with 7 bytes and "LPT1:" with 6, terminators
  // included.
  EXPECT_EQ(five.size(), sizeof(PRINTER_INFO_5A) + 7 + 6);

  DWORD needed = 0;
  // An unknown level is reported as such even in a size query, not as a buffer that is too small.
  EXPECT_FALSE(GetPrinterA(h, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_FALSE(ClosePrinter(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SpoolPrintersTest, SettingsRecordTravelsWithLevelTwo) {
  ASSERT_TRUE(AddTestPrinter("Office", "LPT1:"));
  // A settings record as the driver stores it: 148 public bytes (dmSize at
  // 36) and 2321 private ones (dmDriverExtra at 38).
  std::vector<BYTE> devMode(2469);
  // A running pattern, so lost, shifted or zeroed bytes show in the comparisons below.
  for (size_t i = 0; i < devMode.size(); ++i) devMode[i] = static_cast<BYTE>(i * 13);
  WORD size = 148, extra = 2321;
  // Written after the pattern, which would otherwise overwrite the sizes; memcpy avoids storing a
  // WORD through a byte pointer.
  memcpy(&devMode[36], &size, 2);
  memcpy(&devMode[38], &extra, 2);
  ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>("Office"), INT_PD_DEFAULT_DEVMODE, REG_BINARY, devMode.data(),
                              static_cast<DWORD>(devMode.size())),
            static_cast<DWORD>(ERROR_SUCCESS));

  HANDLE h = Open("Office");
  std::vector<BYTE> two = GetInfo(h, 2);
  auto* p2 = reinterpret_cast<PRINTER_INFO_2A*>(two.data());
  ASSERT_NE(p2->pDevMode, nullptr);
  EXPECT_TRUE(Inside(two, p2->pDevMode));
  // The settings follow texts of any length in the buffer, so their start has to be padded to an
  // aligned address before it can be used as a structure.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p2->pDevMode) % alignof(std::max_align_t), 0u);
  EXPECT_EQ(memcmp(p2->pDevMode, devMode.data(), devMode.size()), 0);

  // What the print-processor installer does: read level 2, change the
  // processor, write it back. The settings record comes back unchanged.
  p2->pPrintProcessor = const_cast<LPSTR>("PPR");
  EXPECT_TRUE(SetPrinterA(h, 2, two.data(), 0));
  EXPECT_EQ(RegText("Office", "Print Processor"), "PPR");
  EXPECT_EQ(RegText("Office", "Port"), "LPT1:");
  std::vector<BYTE> back(devMode.size());
  DWORD needed = 0, type = 0;
  EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("Default DevMode"), &type, back.data(),
                            static_cast<DWORD>(back.size()), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  // Compares all 2469 bytes, private part included: writing level 2 back must not cut the record
  // to its public 148.
  EXPECT_EQ(back, devMode);

  // Renaming is not a SetPrinter of this spooler; other commands are unknown.
  p2->pPrinterName = const_cast<LPSTR>("Elsewhere");
  EXPECT_FALSE(SetPrinterA(h, 2, two.data(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  // A non-zero command is judged by itself; level 0 and a null record go with it.
  EXPECT_FALSE(SetPrinterA(h, 0, nullptr, PRINTER_CONTROL_PAUSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_COMMAND));
  ClosePrinter(h);
}

TEST_F(SpoolPrintersTest, LevelFiveChangesPortAndTimeouts) {
  ASSERT_TRUE(AddTestPrinter("Office", "LPT1:"));
  HANDLE h = Open("Office");
  // The last two fields are the device-not-selected timeout, 100, and the transmission retry
  // timeout, 200. They differ so that a swap in the registry would show.
  PRINTER_INFO_5A five = {const_cast<LPSTR>("Office"), const_cast<LPSTR>("COM2:"), PRINTER_ATTRIBUTE_LOCAL, 100, 200};
  EXPECT_TRUE(SetPrinterA(h, 5, reinterpret_cast<LPBYTE>(&five), 0));
  EXPECT_EQ(RegText("Office", "Port"), "COM2:");
  EXPECT_EQ(RegText("Office", "dnsTimeout"), "dword:100");
  EXPECT_EQ(RegText("Office", "txTimeout"), "dword:200");
  ClosePrinter(h);
}

TEST_F(SpoolPrintersTest, EnumPrintersListsEveryLocalPrinter) {
  // Added in reverse order of name, so a list in order of creation would put Beta first and fail.
  ASSERT_TRUE(AddTestPrinter("Beta", "LPT2:"));
  ASSERT_TRUE(AddTestPrinter("Alpha", "NUL"));
  for (DWORD level : {1u, 2u, 5u}) {
    // Starts at 7 so that the check for 0 proves the failed call sets the count.
    DWORD needed = 0, returned = 7;
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, 0u);
    // Exactly the answered size, which has to cover the structures and texts of both printers.
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, level, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 2u) << level;
    // The registry's key order: by name.
    const char* first = level == 1   ? reinterpret_cast<PRINTER_INFO_1A*>(buffer.data())[0].pName
                        : level == 2 ? reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[0].pPrinterName
                                     : reinterpret_cast<PRINTER_INFO_5A*>(buffer.data())[0].pPrinterName;
    EXPECT_STREQ(first, "Alpha") << level;
  }
  // No local printers asked for: none, and no buffer needed.
  DWORD needed = 1, returned = 1;
  EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_NETWORK, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
}

TEST_F(SpoolPrintersTest, PrinterDataThroughTheHandleIsTheDriversStore) {
  ASSERT_TRUE(AddTestPrinter("Office", "LPT1:"));
  HANDLE h = Open("Office");
  const char capture[] = "C:\\TEMP\\capture.met";
  // sizeof counts the terminator, so 20 bytes are stored for the 19 characters.
  EXPECT_EQ(SetPrinterDataA(h, const_cast<LPSTR>("MetCapture"), REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<char*>(capture)), sizeof capture),
            static_cast<DWORD>(ERROR_SUCCESS));
  char back[260] = {};
  DWORD type = 0, needed = 0;
  // Written through the handle and read by the printer's name: both ways must reach the same
  // value.
  EXPECT_EQ(DrvGetPrinterData(const_cast<LPSTR>("Office"), const_cast<LPSTR>("MetCapture"), &type,
                              reinterpret_cast<LPBYTE>(back), sizeof back, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_STREQ(back, capture);
  // Four bytes cannot hold the 20 stored. Printer data answers this with ERROR_MORE_DATA, where
  // GetPrinter uses ERROR_INSUFFICIENT_BUFFER, and still tells the full size.
  EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("MetCapture"), &type, reinterpret_cast<LPBYTE>(back), 4, &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, sizeof capture);
  ClosePrinter(h);
}

TEST_F(SpoolPrintersTest, DeletePrinterRemovesItsKeyAndJobs) {
  ASSERT_TRUE(AddTestPrinter("Office", "NOWHERE"));  // a monitor port nobody serves: jobs stay
  // Gives the printer driver data of its own, so that the deletion has more than the plain values
  // to remove. The four bytes are the DWORD 1 in little-endian order.
  ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>("Office"), const_cast<LPSTR>("Memory"), REG_DWORD,
                              reinterpret_cast<LPBYTE>(const_cast<char*>("\1\0\0\0")), 4),
            static_cast<DWORD>(ERROR_SUCCESS));
  // The job cannot be delivered and the call fails, but its record and data stay queued, which is
  // what the deletion has to clear.
  EXPECT_EQ(Spool16("Office", "kept"), SP_ERROR);
  ASSERT_EQ(Jobs().size(), 1u);

  HANDLE h = Open("Office");
  EXPECT_TRUE(DeletePrinter(h));
  // Deleting the printer does not end the handle; it still has to be closed, and closing succeeds.
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_EQ(RegText("Office", "Port"), "<no key>");
  HKEY key = nullptr;
  // The subkey is checked by itself, because a registry key with subkeys is not removed by
  // deleting its values.
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, MFP_PRINTERS_KEY "\\Office\\PrinterDriverData", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Jobs().empty());
  // The queue's records and the data files are separate, so both are checked for leftovers.
  EXPECT_TRUE(SpoolFolderFiles().empty());
}

}  // namespace
}  // namespace mfp::test
