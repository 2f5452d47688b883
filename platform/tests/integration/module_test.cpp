// Loading modules by Windows name, exports by name and ordinal, reference
// counts, entry-point calls and the generic thunk calls.
#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "win/errors.h"
#include "win/module.h"

namespace fs = std::filesystem;

namespace {

typedef int (*AddProc)(int, int);
typedef int (*CountProc)();
typedef HINSTANCE (*SelfProc)();
typedef HMODULE (*ModuleProc)();

// MFP_BUILD_DIR must be set before the tests run, as its value goes straight into a string.
std::string BuiltModule(const char* file) { return std::string(getenv("MFP_BUILD_DIR")) + "/lib/" + file; }

class ModuleTest : public mfp::test::RootFixture {
 protected:
  // Environment variables belong to the whole process and outlive a test, so each test starts by
  // clearing what an earlier one or the caller's shell may have left.
  void SetUp() override {
    RootFixture::SetUp();
    unsetenv("PROCTESTMOD_DETACHED");
    unsetenv("PROCTESTMOD_REFUSE");
    unsetenv("MFP_PATH");
  }
  void TearDown() override {
    unsetenv("PROCTESTMOD_REFUSE");
    unsetenv("MFP_PATH");
    RootFixture::TearDown();
  }
};

TEST_F(ModuleTest, WindowsNamesMapToTheBuiltFile) {
  struct Case {
    const char* name;
    const char* file;
  };
  // The folder and the extension are dropped, the rest becomes lower case and ".so" is added; both
  // kinds of slash separate folders, and a name without extension works too.
  const Case cases[] = {
      {"ocmprn.DLL", "ocmprn.so"},
      {"OCMPRN", "ocmprn.so"},
      {"c:\\windows\\system\\ocmprn.dll", "ocmprn.so"},
      {"C:/WINDOWS/SYSTEM/ImgDrv16.DRV", "imgdrv16.so"},
  };
  for (const Case& c : cases) EXPECT_EQ(mfp::ModuleFileName(c.name), c.file) << c.name;
}

TEST_F(ModuleTest, LoadsByNameCountsReferencesAndUnloads) {
  HMODULE module = LoadLibraryA("PROCTESTMOD.DLL");
  ASSERT_NE(module, nullptr) << mfp::LastModuleLoadError();
  // 16-bit callers take a LoadLibrary answer below 32 as an error code, so a real handle must not
  // fall in that range.
  EXPECT_GE(reinterpret_cast<uintptr_t>(module), 32u);  // the 16-bit failure test holds
  EXPECT_EQ(LoadLibraryA("c:\\windows\\system\\proctestmod.dll"), module);
  EXPECT_EQ(LoadLibraryExA("ProcTestMod", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), module);
  // GetModuleHandle adds no reference. The three loads above are therefore matched by exactly
  // three FreeLibrary calls below.
  EXPECT_EQ(GetModuleHandleA("proctestmod.dll"), module);

  auto count = reinterpret_cast<CountProc>(GetProcAddress(module, "ProcTestAttachCount"));
  ASSERT_NE(count, nullptr);
  // Three loads gave one attach, since the later ones only raised the reference count.
  EXPECT_EQ(count(), 1);  // DllMain ran once
  auto self = reinterpret_cast<SelfProc>(GetProcAddress(module, "ProcTestSelf"));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self(), module);
  auto owner = reinterpret_cast<ModuleProc>(GetProcAddress(module, "ProcTestModuleOfCode"));
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner(), module);

  std::string path;
  ASSERT_TRUE(mfp::ModuleLinuxPath(module, path));
  // Both paths are made canonical, so that links or dots in the build folder's path make no
  // difference.
  EXPECT_EQ(fs::canonical(path), fs::canonical(BuiltModule("proctestmod.so")));
  EXPECT_NE(mfp::NativeModuleHandle(module), nullptr);

  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  // Two of three references are gone and the module must still be attached; the next FreeLibrary
  // takes the last one.
  EXPECT_EQ(getenv("PROCTESTMOD_DETACHED"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_NE(getenv("PROCTESTMOD_DETACHED"), nullptr);  // DllMain saw the detach
  EXPECT_EQ(GetModuleHandleA("PROCTESTMOD.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // The handle died with the last reference, so one more release is refused.
  EXPECT_FALSE(FreeLibrary(module));
}

TEST_F(ModuleTest, ProceduresByNameAndOrdinalComeFromTheModuleOnly) {
  HMODULE module = LoadLibraryA("PROCTESTMOD.DLL");
  ASSERT_NE(module, nullptr);
  auto byName = reinterpret_cast<AddProc>(GetProcAddress(module, "ProcTestAdd"));
  // MAKEINTRESOURCE puts the ordinal itself in the pointer argument, so this is a number and no
  // string to be read.
  auto byOrdinal = reinterpret_cast<AddProc>(GetProcAddress(module, MAKEINTRESOURCE(5)));
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byOrdinal, byName);
  EXPECT_EQ(byOrdinal(20, 22), 42);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(7)), GetProcAddress(module, "ProcTestSelf"));

  struct Missing {
    const char* what;
    LPCSTR name;
  };
  // The last two names do exist in the process. A plain dlsym on a module's handle also searches
  // the libraries it depends on, so the lookup has to rule out symbols that come from elsewhere.
  const Missing missing[] = {
      {"unknown name", "NoSuchProc"},
      {"ordinal without entry", MAKEINTRESOURCE(6)},
      {"ordinal naming no export", MAKEINTRESOURCE(9)},
      {"export of the platform library", "GetLastError"},
      {"export of the C library", "malloc"},
  };
  for (const Missing& m : missing) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, m.name), nullptr) << m.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << m.what;
  }
  FreeLibrary(module);
}

TEST_F(ModuleTest, FileNamesAreWindowsPaths) {
  HMODULE module = LoadLibraryA("PROCTESTMOD.DLL");
  ASSERT_NE(module, nullptr);
  char name[MAX_PATH];
  // The answer is the length without the closing zero.
  EXPECT_EQ(GetModuleFileNameA(module, name, sizeof(name)), strlen("C:\\WINDOWS\\SYSTEM\\PROCTESTMOD.DLL"));
  EXPECT_STREQ(name, "C:\\WINDOWS\\SYSTEM\\PROCTESTMOD.DLL");
  char small[8];
  // Eight bytes hold seven characters and the closing zero; a cut-off name answers the buffer size
  // instead of a length.
  EXPECT_EQ(GetModuleFileNameA(module, small, sizeof(small)), sizeof(small));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_STREQ(small, "C:\\WIND");
  // The answer loads the same module again.
  EXPECT_EQ(LoadLibraryA(name), module);
  // Two releases, because loading by the answered name took a second reference.
  FreeLibrary(module);
  FreeLibrary(module);

  // A module file under the root answers its own path.
  std::string system = root_ + "/c/windows/system";
  fs::create_directories(system);
  fs::copy_file(BuiltModule("proctestmod.so"), system + "/CopyMod.DLL");
  // The file is found although its case on disk differs, and the name answered below keeps the
  // case of the disk.
  HMODULE copy = LoadLibraryA("copymod.dll");
  ASSERT_NE(copy, nullptr) << mfp::LastModuleLoadError();
  ASSERT_NE(copy, module);
  EXPECT_GT(GetModuleFileNameA(copy, name, sizeof(name)), 0u);
  EXPECT_STREQ(name, "C:\\windows\\system\\CopyMod.DLL");
  FreeLibrary(copy);

  EXPECT_GT(GetModuleFileNameA(nullptr, name, sizeof(name)), 0u);
  EXPECT_NE(std::string(name).find("platform_tests"), std::string::npos);
  // The address of any function of this program will do; it must lead to the program's own module,
  // the one a null name stands for.
  EXPECT_EQ(mfp::ModuleFromAddress(reinterpret_cast<void*>(&BuiltModule)), GetModuleHandleA(nullptr));
}

TEST_F(ModuleTest, SearchPathOrder) {
  std::string extra = root_ + "/extra";
  fs::create_directories(extra);
  // This name exists in the extra folder only, so finding it shows that MFP_PATH is searched.
  fs::copy_file(BuiltModule("proctestmod.so"), extra + "/onlyextra.so");
  setenv("MFP_PATH", extra.c_str(), 1);
  std::string found;
  ASSERT_TRUE(mfp::FindModule("ONLYEXTRA.DLL", found));
  EXPECT_EQ(found, extra + "/onlyextra.so");
  ASSERT_TRUE(mfp::FindModule("ProcTestMod.dll", found));  // the lib folder first
  EXPECT_EQ(fs::canonical(found), fs::canonical(BuiltModule("proctestmod.so")));
}

TEST_F(ModuleTest, LoadFailuresAnswerNullWithTheReason) {
  std::string system = root_ + "/c/windows/system";
  fs::create_directories(system);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load is tried.
  std::ofstream(system + "/FAKE.DLL") << "not a library";
  struct Case {
    const char* name;
    DWORD error;
  };
  // A file that is present but no library gets a different error from one that is absent. A null
  // name is answered with an error too.
  const Case cases[] = {
      {"NOSUCH.DLL", ERROR_MOD_NOT_FOUND},
      {"C:\\NoFolder\\x.dll", ERROR_MOD_NOT_FOUND},
      {"fake.dll", ERROR_BAD_EXE_FORMAT},
      {nullptr, ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadLibraryA(c.name), nullptr) << (c.name ? c.name : "(null)");
    EXPECT_EQ(GetLastError(), c.error) << (c.name ? c.name : "(null)");
  }
  setenv("PROCTESTMOD_REFUSE", "1", 1);
  EXPECT_EQ(LoadLibraryA("PROCTESTMOD.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // A module whose entry point refused must not stay behind in the list of loaded modules.
  EXPECT_EQ(GetModuleHandleA("PROCTESTMOD.DLL"), nullptr);
  // Without the entry call the module loads all the same.
  HMODULE module = LoadLibraryExA("PROCTESTMOD.DLL", nullptr, DONT_RESOLVE_DLL_REFERENCES);
  // PROCTESTMOD_REFUSE is still set here, so the load can succeed only because the entry point is
  // not called.
  ASSERT_NE(module, nullptr);
  FreeLibrary(module);
}

TEST_F(ModuleTest, GenericThunkCallsReachTheModule) {
  // The W at the end of these names does not mean wide characters: they take plain char strings.
  // The handle is a DWORD, and 0 means failure.
  DWORD module32 = LoadLibraryEx32W("PROCTESTMOD.DLL", 0, 0);
  ASSERT_NE(module32, 0u);
  auto add = reinterpret_cast<AddProc>(GetProcAddress32W(module32, "ProcTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(GetProcAddress32W(module32, "NoSuchProc"), nullptr);
  EXPECT_TRUE(FreeLibrary32W(module32));
  EXPECT_EQ(LoadLibraryEx32W("NOSUCH.DLL", 0, 0), 0u);
}

}  // namespace
