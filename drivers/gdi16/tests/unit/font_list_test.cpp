// The device font list file: every count, offset and terminator checked
// against the file, and the face names compared with ASCII folding only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_list.h"

namespace imgdrv {
namespace {

// A list file: header with n, the offsets, the name area.
std::vector<BYTE> ListFile(DWORD n, const std::vector<WORD>& offsets, const std::string& area) {
  // The first four header bytes stay zero and the count goes in at byte 4. Offsets follow as
  // 16-bit values from byte 8, counted from the start of the name area rather than of the file.
  std::vector<BYTE> bytes(8 + 2 * offsets.size());
  std::memcpy(bytes.data() + 4, &n, 4);
  for (size_t i = 0; i < offsets.size(); ++i) std::memcpy(bytes.data() + 8 + 2 * i, &offsets[i], 2);
  bytes.insert(bytes.end(), area.begin(), area.end());
  return bytes;
}

TEST(FontListTest, AWellFormedFileGivesItsNames) {
  // The explicit length keeps the embedded zeros: 6 bytes for the first name, so the second starts
  // at offset 6, and 16 for the second.
  const std::string area("Arial\0Times New Roman\0", 22);
  std::vector<std::string> names;
  const auto bytes = ListFile(2, {0, 6}, area);
  ASSERT_TRUE(ParseFontList(bytes.data(), bytes.size(), &names));
  EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Times New Roman"}));
  // `names` still holds the two faces from above, so an empty list has to clear it as well as
  // succeed.
  const auto none = ListFile(0, {}, "");
  EXPECT_TRUE(ParseFontList(none.data(), none.size(), &names));
  EXPECT_TRUE(names.empty());
}

TEST(FontListTest, DamagedFilesAreRefusedAndNeverReadPast) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<BYTE> truncated = ListFile(2, {0, 6}, std::string("Arial\0Times", 11));
  // Apart from its size this file is well formed: 2 bytes of offsets and 65535 of names make 65537
  // bytes behind the header.
  std::vector<BYTE> atLimit = ListFile(1, {0}, std::string(65534, 'a') + '\0');
  const Case cases[] = {
      {"shorter than the header", {1, 0, 0, 0, 1, 0}},
      {"a count whose offsets do not fit", ListFile(40000, {0}, std::string("A\0", 2))},
      {"an offset past the name area", ListFile(1, {9}, std::string("Arial\0", 6))},
      {"an offset at the area's end", ListFile(1, {6}, std::string("Arial\0", 6))},
      {"a last name without its zero", truncated},
      {"a rest of 64 KB or more", atLimit},
  };
  for (const Case& c : cases) {
    // The old entry shows that a refusal empties the output instead of leaving it untouched.
    std::vector<std::string> names{"left over"};
    EXPECT_FALSE(ParseFontList(c.bytes.data(), c.bytes.size(), &names)) << c.what;
    EXPECT_TRUE(names.empty()) << c.what;
  }
}

TEST(FontListTest, FacesCompareWithAsciiCapitalsFoldedOnly) {
  PDEVICE dev{};
  EXPECT_FALSE(IsFontInList(&dev, "Arial"));  // no list
  const std::string area("ARIAL\0\xC9tude\0", 12);
  const auto bytes = ListFile(2, {0, 6}, area);
  ASSERT_TRUE(LoadFontListBytes(&dev, bytes.data(), bytes.size()));
  EXPECT_TRUE(IsFontInList(&dev, "Arial"));
  EXPECT_TRUE(IsFontInList(&dev, "arial"));
  // A longer and a shorter name both miss, so whole names are compared, not prefixes.
  EXPECT_FALSE(IsFontInList(&dev, "Arial Narrow"));
  EXPECT_FALSE(IsFontInList(&dev, "Aria"));
  EXPECT_TRUE(IsFontInList(&dev, "\xC9tude"));
  // 0xC9 and 0xE9 differ by 0x20, just as 'A' and 'a' do, so folding that bit in every byte would
  // wrongly match here.
  EXPECT_FALSE(IsFontInList(&dev, "\xE9tude"));  // an accented capital is not folded
  FreeFontList(&dev);
  EXPECT_FALSE(IsFontInList(&dev, "Arial"));
  EXPECT_EQ(dev.lpFontList, nullptr);
}

}  // namespace
}  // namespace imgdrv
