// "KM2250.MAP" on disk: missing, whole, short, damaged, replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "adjust_settings.h"
#include "scan_settings.h"
#include "state_file.h"
#include "state_file_format.h"
#include "temp_path.h"
#include "test_support.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/profile.h"

namespace {

// Settings, adjustments and tables live outside the fixture and outlast a test, so each test
// starts by putting them back to neutral.
class StateFile : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    ASSERT_TRUE(LoadKeyNames());
    Settings() = ScanSettings();
    ResetAdjustments(Adjustments());
    IdentityTables(AdjustmentTables());
    ClearHueRecords(AdjustmentTables());
  }
  // The failed mapping is reported with EXPECT_TRUE because the ASSERT macros can only return from
  // a void function.
  std::string LinuxPath(const char* name = "KM2250.MAP") {
    std::string path;
    EXPECT_TRUE(mfp::MapPath((std::string("C:\\TEMP\\") + name).c_str(), path));
    return path;
  }
  // A file that cannot be opened gives an empty vector.
  std::vector<BYTE> FileBytes() {
    std::ifstream in(LinuxPath(), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }
  // Opening for output truncates, so a shorter state really replaces a longer one. The stream is a
  // temporary that closes at the end of the statement, which puts the bytes in the file before the
  // next load.
  void WriteBytes(const std::vector<BYTE>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(LinuxPath()).parent_path());
    std::ofstream(LinuxPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Changes a table entry and a value, saves, and puts the state back to
  // its defaults.
  void SaveChanged() {
    // Entry 10 is 10 in a neutral table and brightness is 0 by default, so 200 and 33 can only
    // come from the file once memory is reset below.
    AdjustmentTables().lut[0][10] = 200;
    Adjustments().brightness = 33;
    ASSERT_TRUE(SaveStateFile());
    IdentityTables(AdjustmentTables());
    ResetAdjustments(Adjustments());
  }
};

TEST_F(StateFile, MissingFileGivesNeutralTablesAndDefaults) {
  // Both values start away from neutral, so the load has to overwrite them and cannot pass by
  // doing nothing.
  AdjustmentTables().lut[2][7] = 1;
  Adjustments().contrast = 50;
  LoadStateFile();
  EXPECT_EQ(AdjustmentTables().lut[2][7], 7);
  EXPECT_EQ(Adjustments().contrast, 0);
}

TEST_F(StateFile, SavedStateComesBackWhole) {
  SaveChanged();
  EXPECT_EQ(FileBytes().size(), kStateFileSize);
  LoadStateFile();
  EXPECT_EQ(AdjustmentTables().lut[0][10], 200);
  EXPECT_EQ(Adjustments().brightness, 33);
  // Nothing but the file itself is left in the directory.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LinuxPath()).parent_path()))
    files += entry.is_regular_file();
  // A temporary file left beside the saved one would make this 2.
  EXPECT_EQ(files, 1);
}

TEST_F(StateFile, ShortAndDamagedFiles) {
  SaveChanged();
  const std::vector<BYTE> whole = FileBytes();

  // Tables only: they stay, the values take their defaults.
  WriteBytes(std::vector<BYTE>(whole.begin(), whole.begin() + kTablesBlockSize));
  // The 5 shows that the load sets the default itself and does not just leave the old value.
  Adjustments().brightness = 5;
  LoadStateFile();
  EXPECT_EQ(AdjustmentTables().lut[0][10], 200);
  EXPECT_EQ(Adjustments().brightness, 0);

  // Part of the tables: neutral tables, not half old and half new.
  AdjustmentTables().lut[0][10] = 99;
  WriteBytes(std::vector<BYTE>(whole.begin(), whole.begin() + 100));
  LoadStateFile();
  // Three outcomes are told apart here: 99 would be the old memory, 200 the saved table, and 10 is
  // the neutral entry.
  EXPECT_EQ(AdjustmentTables().lut[0][10], 10);

  // A value out of its range: defaults for the values, the tables kept.
  std::vector<BYTE> damaged = whole;
  // The values block follows the tables, and its field at offset 8 is a little-endian index. The
  // low byte 9 makes it 9, above the highest accepted index, 2.
  damaged[kTablesBlockSize + 8] = 9;  // tone range 9
  WriteBytes(damaged);
  LoadStateFile();
  EXPECT_EQ(AdjustmentTables().lut[0][10], 200);
  // The stored brightness of 33 is itself in range, but one refused field drops the whole values
  // block.
  EXPECT_EQ(Adjustments().brightness, 0);
}

TEST_F(StateFile, FirstRunDiscardsTheOldState) {
  SaveChanged();
  LoadSettings();  // no "Mode" key yet
  EXPECT_FALSE(std::filesystem::exists(LinuxPath()));
  EXPECT_EQ(AdjustmentTables().lut[0][10], 10);

  SaveChanged();
  // With the key present the same kind of file is kept and loaded, so the missing key alone
  // decides the discard.
  ASSERT_TRUE(WritePrivateProfileStringA("VERANTO 7140", "Mode", "0", "UAXXXX.INI"));
  LoadSettings();
  EXPECT_EQ(Adjustments().brightness, 33);
}

TEST_F(StateFile, AFailedSaveLeavesNoPartialFile) {
  // A folder where the file should go: the rename fails.
  std::filesystem::create_directories(LinuxPath());
  EXPECT_FALSE(SaveStateFile());
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LinuxPath()).parent_path()))
    files += entry.is_regular_file();
  // The folder is not a regular file, so a count of 0 means the failed save removed what it had
  // written.
  EXPECT_EQ(files, 0);
  EXPECT_TRUE(std::filesystem::is_directory(LinuxPath()));
}

TEST_F(StateFile, ALinkAtTheNameIsNeitherReadNorWrittenThrough) {
  // The file behind the link holds 200 and 33. Loading through the link would show them in place
  // of the 10 and 0 expected below.
  SaveChanged();
  const std::string outside = root_ + "/outside.map";
  std::filesystem::copy_file(LinuxPath(), outside);
  const std::vector<BYTE> planted = FileBytes();
  std::filesystem::remove(LinuxPath());
  std::filesystem::create_symlink(outside, LinuxPath());
  LoadStateFile();  // as if missing
  EXPECT_EQ(AdjustmentTables().lut[0][10], 10);
  EXPECT_EQ(Adjustments().brightness, 0);
  Adjustments().brightness = 44;
  ASSERT_TRUE(SaveStateFile());
  // The save puts a regular file in place of the link, and the link's target keeps its bytes.
  EXPECT_FALSE(std::filesystem::is_symlink(LinuxPath()));
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::vector<BYTE>(std::istreambuf_iterator<char>(in), {}), planted);
  LoadStateFile();
  EXPECT_EQ(Adjustments().brightness, 44);
}

}  // namespace

namespace {

TEST_F(StateFile, TemporaryDirectoryKeepsItsCase) {
  ASSERT_TRUE(SetEnvironmentVariableA("TMP", "C:\\Scan\\Temp"));
  // Starts at -1 so that a positive result proves the call filled it in.
  double kilobytes = -1;
  EXPECT_EQ(MakeTempPath(&kilobytes), "C:\\Scan\\Temp\\");
  EXPECT_GT(kilobytes, 0);
  SaveChanged();
  EXPECT_TRUE(std::filesystem::is_regular_file(root_ + "/c/Scan/Temp/KM2250.MAP"));
  LoadStateFile();
  EXPECT_EQ(Adjustments().brightness, 33);
  // The environment belongs to the process, so the variable is removed again for the tests that
  // follow.
  SetEnvironmentVariableA("TMP", nullptr);
}

}  // namespace
