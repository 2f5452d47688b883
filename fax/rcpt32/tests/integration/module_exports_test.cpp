// The two modules' exports by ordinal, rcptdlg32 loaded on its own for its
// strings (as the cover-page program does), and the thunk pairing the
// modules at load time.
#include "sheet_test_support.h"
#include "win/resource.h"
#include "win/thunk.h"

namespace {

using rcpttest::SheetRoot;

// Nothing is added to the fixture; the name only groups these tests on the root that SheetRoot
// prepares.
class ModuleExportsTest : public SheetRoot {};

TEST_F(ModuleExportsTest, TheSheetsModuleLoadsOnItsOwnForItsStrings) {
  HMODULE sheet = LoadLibraryA("rcptdlg32.DLL");
  ASSERT_NE(sheet, nullptr) << mfp::LastModuleLoadError();
  EXPECT_EQ(GetProcAddress(sheet, MAKEINTRESOURCE(1)), GetProcAddress(sheet, "GetReciverInfo"));
  EXPECT_EQ(GetProcAddress(sheet, MAKEINTRESOURCE(2)), GetProcAddress(sheet, "thk_ThunkData32"));
  // Ordinal 2 is data, not a function, so the address found is that of the block itself.
  auto* block = reinterpret_cast<const MFP_THUNKDATA32*>(GetProcAddress(sheet, MAKEINTRESOURCE(2)));
  ASSERT_NE(block, nullptr);
  // The partner is filled in only when the two sides connect, and here rcptthunk16 is not loaded.
  EXPECT_EQ(block->partner, nullptr) << "no 16-bit side to pair with";
  struct Case {
    UINT id;
    const char* text;
  } strings[] = {{8042, "Destination Settings"}, {8045, "Cover Sheet"}, {8100, "Name:"},
                 {8108, "Destination: All Selected Users"}, {8502, "Maximum 50 members can be selected at one time."},
                 {8513, "Do you want to continue to import other users' information?"}};
  for (const Case& c : strings) {
    char text[256] = "";
    // LoadStringA returns the length copied, 0 for a missing id; the buffer starts empty each
    // round, so no earlier string can match.
    EXPECT_GT(LoadStringA(sheet, c.id, text, sizeof text), 0) << c.id;
    EXPECT_STREQ(text, c.text);
  }
  // A reference kept here would leave the sheet loaded and break the last check of the next test
  // if both run in one process.
  EXPECT_TRUE(FreeLibrary(sheet));
}

TEST_F(ModuleExportsTest, TheThunkPairsWithTheSheetWhileItIsLoaded) {
  // The load is itself a check: DllMain passes on the connect's result, and a failed connect
  // refuses the attach.
  HMODULE thunk = LoadLibraryA("rcptthunk16.DLL");
  ASSERT_NE(thunk, nullptr) << mfp::LastModuleLoadError();
  EXPECT_NE(GetProcAddress(thunk, MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetProcAddress(thunk, MAKEINTRESOURCE(3)), GetProcAddress(thunk, "GETRECIVERINFO16"));
  auto* block16 = reinterpret_cast<const MFP_THUNKDATA16*>(GetProcAddress(thunk, MAKEINTRESOURCE(1)));
  // GetModuleHandleA takes no reference, so this handle is good only until the thunk is freed.
  HMODULE sheet = GetModuleHandleA("rcptdlg32.DLL");
  ASSERT_NE(sheet, nullptr) << "the connect loads the sheet";
  ASSERT_NE(block16, nullptr);
  EXPECT_EQ(block16->partner, reinterpret_cast<const MFP_THUNKDATA32*>(GetProcAddress(sheet, "thk_ThunkData32")));
  // Entry 0 is the one GETRECIVERINFO calls through.
  EXPECT_EQ(MfpThunkTarget(block16, 0), GetProcAddress(sheet, "GetReciverInfo"));
  EXPECT_EQ(MfpThunkTarget(block16, 1), nullptr) << "the script has one entry";
  EXPECT_TRUE(FreeLibrary(thunk));
  // The thunk held the only reference, so its detach has to release the sheet too.
  EXPECT_EQ(GetModuleHandleA("rcptdlg32.DLL"), nullptr);
}

}  // namespace
