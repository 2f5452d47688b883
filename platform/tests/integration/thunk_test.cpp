// Flat thunks: a 16-bit test module paired with its 32-bit partner at load
// time; results come back unchanged; a missing or mismatched partner
// refuses the 16-bit module's load.
#include <cstdlib>

#include "test_support.h"
#include "win/errors.h"
#include "win/thunk.h"

namespace {

// Loads a 16-bit test module and its 32-bit partner, then checks by module handles and reference
// counts which of them remain in the process. Values are set directly in the partner and read back
// through the 16-bit side, so they have to cross the thunk. An environment variable swaps in
// another partner for the refusal cases, and the fixture clears it before and after a test because
// it belongs to the whole process.
typedef LONG (*CallProc)(void);
typedef void (*SetProc)(LONG);

class ThunkTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    unsetenv("MFP_PATH");
    unsetenv("MFP_THUNK_TEST_PARTNER");
  }
  void TearDown() override {
    unsetenv("MFP_THUNK_TEST_PARTNER");
    RootFixture::TearDown();
  }
};

TEST_F(ThunkTest, ThePairConnectsAtLoadAndResultsComeBackUnchanged) {
  for (bool partnerFirst : {false, true}) {
    SCOPED_TRACE(partnerFirst ? "partner loaded before" : "partner loaded by the connect");
    // Loading the partner here takes a reference of the test's own, so the partner must outlive
    // the 16-bit module in that round.
    HMODULE early = partnerFirst ? LoadLibraryA("thunktest32.DLL") : nullptr;
    HMODULE module16 = LoadLibraryA("thunktest16.DLL");
    ASSERT_NE(module16, nullptr) << mfp::LastModuleLoadError();
    // GetModuleHandleA adds no reference, so module32 is never freed here and does not disturb the
    // unload checks below.
    HMODULE module32 = GetModuleHandleA("thunktest32.DLL");
    ASSERT_NE(module32, nullptr) << "the connect loads the partner";
    auto call = reinterpret_cast<CallProc>(GetProcAddress(module16, "CallEcho"));
    auto set = reinterpret_cast<SetProc>(GetProcAddress(module32, "SetEchoValue"));
    ASSERT_TRUE(call && set);
    // The last value fills both 16-bit halves: a result cut to its low word would come back as
    // 0x5678. With -1 the sign is checked as well.
    for (LONG value : {LONG(-1), LONG(0), LONG(1), LONG(0x12345678)}) {
      set(value);
      EXPECT_EQ(call(), value);
    }
    EXPECT_TRUE(FreeLibrary(module16));
    if (early) {
      EXPECT_NE(GetModuleHandleA("thunktest32.DLL"), nullptr) << "still held by its first loader";
      FreeLibrary(early);
    }
    EXPECT_EQ(GetModuleHandleA("thunktest32.DLL"), nullptr) << "the detach unloads the partner";
  }
}

TEST_F(ThunkTest, AMissingOrMismatchedPartnerRefusesTheLoad) {
  struct Case {
    const char* what;
    const char* module;
    const char* partner;  // null: the default one
  } cases[] = {
      {"partner missing", "thunktest16.DLL", "nosuch32.DLL"},
      {"partner made from another script", "thunkbad16.DLL", nullptr},
      {"partner without thunk data", "thunktest16.DLL", "proctestmod.DLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null partner must clear the variable, or the second case would still use the first one's
    // nosuch32.DLL.
    if (c.partner) setenv("MFP_THUNK_TEST_PARTNER", c.partner, 1);
    else unsetenv("MFP_THUNK_TEST_PARTNER");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(c.module), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandleA(c.module), nullptr);
    EXPECT_EQ(GetModuleHandleA("thunktest32.DLL"), nullptr) << "no partner is left loaded";
  }
}

TEST_F(ThunkTest, ThePartnerLoadsOnItsOwnAndAnUnpairedBlockCallsNothing) {
  HMODULE module32 = LoadLibraryA("thunktest32.DLL");
  ASSERT_NE(module32, nullptr) << mfp::LastModuleLoadError();
  FreeLibrary(module32);
  // The block has a valid magic and script hash but null pointers, as it was never connected.
  // Asking for target 0 must therefore give null, just as a null block does.
  MFP_THUNKDATA16 alone = {MFP_THUNK_MAGIC16, MfpThunkScriptHash("LONG Echo(void);"), 1, nullptr, nullptr};
  EXPECT_EQ(MfpThunkTarget(&alone, 0), nullptr);
  EXPECT_EQ(MfpThunkTarget(nullptr, 0), nullptr);
}

}  // namespace
