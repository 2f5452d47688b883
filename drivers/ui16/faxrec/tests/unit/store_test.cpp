// The fax stores: whole registry values, whole files, record files whose
// counts are clamped to their data, atomic rewrites and pattern deletes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "faxrec/records.h"
#include "faxrec/store.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/memory.h"
#include "win/windowsx.h"

namespace {

// Runs the store routines against real files and registry values below a test root, where
// C:\WINDOWS\SYSTEM is the folder dir_. Tests place and inspect files through the host's own calls
// and pass DOS paths to the code under test, so the two views check each other. SetUp notes the
// number of live global blocks and TearDown compares it again, so a test must free each block it
// receives or it fails there.
class FaxStoreTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    dir_ = root_ + "/c/WINDOWS/SYSTEM";
    mfp::MakeDirs(dir_);
    // Taken after the fixture's own setup, so blocks that setup may hold are not counted against
    // the test.
    blocks_ = mfp::LiveBlockCount();
  }
  void TearDown() override {
    EXPECT_EQ(mfp::LiveBlockCount(), blocks_);  // every answer block was freed
    RootFixture::TearDown();
  }
  // Writes the bytes directly, without the record routines, so a test can create files those would
  // not produce, such as one with a cut record.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }
  std::string dir_;
  size_t blocks_ = 0;
};

TEST_F(FaxStoreTest, RegistryValuesAreReadAtTheirFixedSize) {
  const COUNTINFO c = {4, 1, 2, 1};
  ASSERT_EQ(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, &c, sizeof c), 1);
  // The 8 bytes are the four 16-bit numbers of COUNTINFO.
  auto* back = static_cast<COUNTINFO*>(GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, 8));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::memcmp(back, &c, 8), 0);
  GlobalFreePtr(back);

  // A shorter value leaves the rest zero, a longer one gives its first bytes.
  const BYTE three[3] = {9, 9, 9};
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, "Short", three, 3);
  BYTE* b = static_cast<BYTE*>(GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, "Short", 8));
  EXPECT_EQ(std::vector<BYTE>(b, b + 8), (std::vector<BYTE>{9, 9, 9, 0, 0, 0, 0, 0}));
  GlobalFreePtr(b);
  // A size below the stored 3 bytes: the block must have the size asked for, not that of the
  // value.
  b = static_cast<BYTE*>(GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, "Short", 2));
  EXPECT_EQ(GlobalSize(GlobalPtrHandle(b)), 2u);
  EXPECT_EQ(b[1], 9);
  GlobalFreePtr(b);

  // Missing value or key: zeros.
  for (const char* key : {FAX_KEY, "SoftWare\\Zenvik\\NONE"}) {
    b = static_cast<BYTE*>(GetRegistryBINARY(HKEY_CURRENT_USER, key, "Missing", 836));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<BYTE>(b, b + 836), std::vector<BYTE>(836, 0));
    GlobalFreePtr(b);
  }

  EXPECT_EQ(ClearRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, 8), 1);
  HKEY key;
  // Read through the registry API itself, because GetRegistryBINARY answers zeros for a missing
  // value too and could not tell a cleared value from a deleted one.
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, FAX_KEY, &key), ERROR_SUCCESS);
  BYTE raw[16];
  // The buffer is larger than the 8 bytes expected, so a value stored too long would show in
  // `size`.
  DWORD type = 0, size = sizeof raw;
  ASSERT_EQ(RegQueryValueEx(key, FAX_VALUE_COUNTPOUT, nullptr, &type, raw, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, DWORD(REG_BINARY));
  EXPECT_EQ(std::vector<BYTE>(raw, raw + size), std::vector<BYTE>(8, 0));
}

TEST_F(FaxStoreTest, WholeFilesAndTheirStandIn) {
  Write("TEN.DAT", "0123456789");
  Write("EMPTY.DAT", "");
  struct Case {
    const char* path;
    DWORD length, block;
  } cases[] = {{"C:\\WINDOWS\\SYSTEM\\TEN.DAT", 10, 10},
               {"C:\\WINDOWS\\SYSTEM\\EMPTY.DAT", 0, 32},
               {"C:\\WINDOWS\\SYSTEM\\MISSING.DAT", 0, 32}};
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a call that failed to set the length would be noticed.
    DWORD length = 99;
    BYTE* block = static_cast<BYTE*>(GETFileContent(c.path, &length));
    ASSERT_NE(block, nullptr) << c.path;
    EXPECT_EQ(length, c.length) << c.path;
    EXPECT_EQ(GlobalSize(GlobalPtrHandle(block)), c.block) << c.path;
    if (c.length == 0) {
      EXPECT_EQ(std::vector<BYTE>(block, block + 32), std::vector<BYTE>(32, 0));
    }
    GlobalFreePtr(block);
  }
}

TEST_F(FaxStoreTest, CountsAreNeverTrustedBeyondTheData) {
  std::vector<USERINFO> five(5);
  // Each record gets its own fax text, so the check below can tell which record was returned.
  for (int i = 0; i < 5; ++i) snprintf(five[i].Fax, sizeof five[i].Fax, "555-%d", i);
  const std::string path = "C:\\WINDOWS\\SYSTEM\\" FAX_FILE_DESTINATIONS;
  ASSERT_EQ(WriteRecordFile(path.c_str(), five.data(), sizeof(USERINFO), 5), 1);

  struct Case {
    // In turn: exact count, claim above the data, claim below it, negative claim, limit below the
    // claim, and claim of zero.
    int claimed, limit, expected;
  } cases[] = {{5, 50, 5}, {9, 50, 5}, {3, 50, 3}, {-4, 50, 0}, {5, 2, 2}, {0, 50, 0}};
  for (const Case& c : cases) {
    LPVOID records = nullptr;
    EXPECT_EQ(ReadRecordFile(path.c_str(), sizeof(USERINFO), c.claimed, c.limit, &records), c.expected)
        << c.claimed;
    if (c.expected > 0) {
      // The last record returned is compared, which shows that the copy reaches the end of the
      // count and starts at the right place.
      EXPECT_STREQ(static_cast<USERINFO*>(records)[c.expected - 1].Fax, five[c.expected - 1].Fax);
    }
    GlobalFreePtr(records);
  }
  // A record cut short is not a record; a missing file holds none.
  Write(FAX_FILE_USERS, std::string(470 * 2 + 100, 'x'));
  LPVOID records = nullptr;
  // The file has 1040 bytes: two whole records and 100 bytes of a third, although 3 are claimed.
  EXPECT_EQ(ReadRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_USERS, 470, 3, 1000, &records), 2);
  GlobalFreePtr(records);
  // `records` still holds the pointer freed above, so the null check below proves that the call
  // resets it.
  EXPECT_EQ(ReadRecordFile("C:\\WINDOWS\\SYSTEM\\NONE.DAT", 470, 3, 1000, &records), 0);
  EXPECT_EQ(records, nullptr);
}

TEST_F(FaxStoreTest, ARewriteLeavesNoStaleRecordsBehind) {
  const std::string path = "C:\\WINDOWS\\SYSTEM\\" FAX_FILE_DESTINATIONS;
  // Five records are written first and two after them; an overwrite in place would leave the file
  // at 5 * 470 = 2350 bytes.
  std::vector<USERINFO> five(5), two(2);
  std::strcpy(two[1].Fax, "new");
  ASSERT_EQ(WriteRecordFile(path.c_str(), five.data(), sizeof(USERINFO), 5), 1);
  ASSERT_EQ(WriteRecordFile(path.c_str(), two.data(), sizeof(USERINFO), 2), 1);
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/" FAX_FILE_DESTINATIONS).c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 2 * 470);
  // Nothing of the temporary file stays behind.
  WIN32_FIND_DATA found;
  // GetTempFileName gives its files the extension .TMP, so this pattern would find a staged file
  // that was not renamed.
  HANDLE search = FindFirstFile("C:\\WINDOWS\\SYSTEM\\*.TMP", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE);
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  // A folder that does not exist: no file, and the answer says so.
  EXPECT_EQ(WriteRecordFile("C:\\NOWHERE\\X.DAT", two.data(), sizeof(USERINFO), 2), 0);
  // Null records with a count of 2 are refused before a temporary file is made; the size below
  // shows that the earlier two records survive.
  EXPECT_EQ(WriteRecordFile(path.c_str(), nullptr, sizeof(USERINFO), 2), 0);
  ASSERT_EQ(stat((dir_ + "/" FAX_FILE_DESTINATIONS).c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 2 * 470);
}

TEST_F(FaxStoreTest, PatternDeletes) {
  const std::string drvsrc = dir_ + "/DRVSRC";
  // A folder whose name matches the pattern, to show that directories are passed over.
  mfp::MakeDirs(drvsrc + "/FAXDIR");
  for (const char* name : {"FAX1.TMP", "FAXDATA", "fax.dat", "FAX2.DAT", "OTHER.TXT", "MYFAX.DAT"})
    std::ofstream(drvsrc + "/" + name) << "x";
  chmod((drvsrc + "/FAX2.DAT").c_str(), 0400);  // read-only: made normal, then deleted
  const std::string outside = root_ + "/keep.txt";
  std::ofstream(outside) << "keep";
  // The link's name matches the pattern while its target lies outside the folder.
  ASSERT_EQ(symlink(outside.c_str(), (drvsrc + "/FAXLINK").c_str()), 0);

  ZRBDelFile("C:\\WINDOWS\\SYSTEM\\DRVSRC", "");  // an empty pattern deletes nothing
  EXPECT_EQ(access((drvsrc + "/FAX1.TMP").c_str(), F_OK), 0);
  // Under DOS rules "*.*" also matches a name without a dot, so FAXDATA goes, and case does not
  // count, so fax.dat goes too. MYFAX.DAT stays because the pattern is tied to the start of the
  // name.
  ZRBDelFile("C:\\WINDOWS\\SYSTEM\\DRVSRC", "FAX*.*");
  for (const char* gone : {"FAX1.TMP", "FAXDATA", "fax.dat", "FAX2.DAT"})
    EXPECT_NE(access((drvsrc + "/" + gone).c_str(), F_OK), 0) << gone;
  for (const char* kept : {"OTHER.TXT", "MYFAX.DAT", "FAXDIR"})
    EXPECT_EQ(access((drvsrc + "/" + kept).c_str(), F_OK), 0) << kept;
  EXPECT_EQ(access(outside.c_str(), F_OK), 0);  // a link's target is never touched
  // A missing folder and a pattern without matches both end at the failed FindFirstFile; the calls
  // just have to return.
  ZRBDelFile("C:\\WINDOWS\\SYSTEM\\NOFOLDER", "FAX*.*");  // nothing there: no error
  ZRBDelFile("C:\\WINDOWS\\SYSTEM\\DRVSRC", "NOMATCH*.*");
}

}  // namespace
