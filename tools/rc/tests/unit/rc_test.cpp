// The resource compiler: the bytes of its dialog templates, string tables
// and version blocks, found again through the platform's resource lookup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rc_script.h"
#include "win/resource.h"

namespace {

rc::Script Parse(const std::string& text) {
  rc::Script s;
  std::string error;
  EXPECT_TRUE(rc::ParseScript(text, ".", &s, &error)) << error;
  return s;
}

TEST(RcTest, DialogTemplateBytes) {
  rc::Script s = Parse(
      "dialog 7 x=1 y=2 width=100 height=50 caption=\"Hi\" style=WS_POPUP font=8 face=\"Arial\"\n"
      "  control static id=10 x=3 y=4 width=20 height=8 text=\"A:\"\n"
      "  control SysListView32 id=11 x=5 y=6 width=30 height=9 style=0x1\n"
      "end\n");
  const std::vector<uint8_t> t = rc::DialogTemplate(s.dialogs.at(7));
  const std::vector<uint8_t> expected = {
      0x40, 0, 0, 0x80,       // WS_POPUP | DS_SETFONT
      2,                      // two items
      1, 0, 2, 0, 100, 0, 50, 0,
      0, 0,                   // no menu, dialog class
      'H', 'i', 0,
      8, 0, 'A', 'r', 'i', 'a', 'l', 0,
      3, 0, 4, 0, 20, 0, 8, 0, 10, 0, 0, 0, 0, 0x50,  // WS_CHILD | WS_VISIBLE
      0x82, 'A', ':', 0, 0,
      5, 0, 6, 0, 30, 0, 9, 0, 11, 0, 1, 0, 0, 0x50,
      'S', 'y', 's', 'L', 'i', 's', 't', 'V', 'i', 'e', 'w', '3', '2', 0, 0, 0,
  };
  EXPECT_EQ(t, expected);
}

TEST(RcTest, StringsAreFoundInTheirBlocks) {
  rc::Script s = Parse("string 8000 \"Paper\"\nstring 8015 \"Telephone No.:\"\nstring 8016 \"Fax\"\n"
                       "string 0 \"zero\"\n");
  const std::vector<uint8_t> blob = rc::ResourceBlob(s);
  char buf[64];
  struct Case {
    UINT id;
    int size;
    const char* text;
  } cases[] = {{8000, 64, "Paper"}, {8015, 64, "Telephone No.:"}, {8016, 64, "Fax"},
               {0, 64, "zero"},     {8015, 5, "Tele"},   {8001, 64, ""}, {9000, 64, ""}};
  for (const Case& c : cases) {
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(mfp::LoadStringFromBlob(blob.data(), blob.size(), c.id, buf, c.size),
              int(std::strlen(c.text))) << c.id;
    EXPECT_STREQ(buf, c.text) << c.id;
  }
  // A blob cut short or with a wrong magic finds nothing.
  EXPECT_EQ(mfp::LoadStringFromBlob(blob.data(), blob.size() - 1, 8000, buf, 64), 0);
  std::vector<uint8_t> bad = blob;
  bad[0] = 'X';
  EXPECT_EQ(mfp::FindResourceEntry(bad.data(), bad.size(), 6, 501), nullptr);
}

// Walks a 16-bit version block: length, value length, key, value, children.
struct VersionNode {
  std::string key;
  std::vector<uint8_t> value;
  std::vector<VersionNode> children;
};

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

VersionNode ReadNode(const std::vector<uint8_t>& b, size_t at) {
  VersionNode n;
  const size_t length = b[at] | b[at + 1] << 8;
  const size_t valueLength = b[at + 2] | b[at + 3] << 8;
  size_t p = at + 4;
  while (b[p] != 0) n.key.push_back(char(b[p++]));
  p = Align4(p + 1);
  n.value.assign(b.begin() + p, b.begin() + p + valueLength);
  p = Align4(p + valueLength);
  while (p < at + length) {
    n.children.push_back(ReadNode(b, p));
    p = Align4(p + (b[p] | b[p + 1] << 8));
  }
  return n;
}

TEST(RcTest, VersionBlockHoldsFixedInfoStringsAndTranslation) {
  rc::Script s = Parse(
      "version\n  file-version 1.2.3.4\n  product-version 5.6.7.8\n"
      "  value \"ProductName\" \"Zenvik\"\n  value \"FileVersion\" \"1.00\"\n"
      "  translation 0x0409 0x04E4\nend\n");
  const std::vector<uint8_t> b = rc::VersionBlock(s.version);
  VersionNode root = ReadNode(b, 0);
  EXPECT_EQ(root.key, "VS_VERSION_INFO");
  ASSERT_EQ(root.value.size(), 52u);
  uint32_t sig, fileMS, fileLS;
  std::memcpy(&sig, &root.value[0], 4);
  std::memcpy(&fileMS, &root.value[8], 4);
  std::memcpy(&fileLS, &root.value[12], 4);
  EXPECT_EQ(sig, 0xFEEF04BDu);
  EXPECT_EQ(fileMS, 0x00010002u);
  EXPECT_EQ(fileLS, 0x00030004u);
  ASSERT_EQ(root.children.size(), 2u);
  const VersionNode& table = root.children[0].children.at(0);
  EXPECT_EQ(root.children[0].key, "StringFileInfo");
  EXPECT_EQ(table.key, "040904E4");
  ASSERT_EQ(table.children.size(), 2u);
  EXPECT_EQ(table.children[0].key, "ProductName");
  EXPECT_STREQ(reinterpret_cast<const char*>(table.children[0].value.data()), "Zenvik");
  const VersionNode& translation = root.children[1].children.at(0);
  EXPECT_EQ(translation.key, "Translation");
  EXPECT_EQ(translation.value, (std::vector<uint8_t>{0x09, 0x04, 0xE4, 0x04}));
}

TEST(RcTest, BadScriptsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"string 1 \"a\"\nstring 1 \"b\"\n", "line 2: string given twice"},
      {"dialog 1 x=0 y=0 width=1 height=1\n", "missing end"},
      {"dialog 1 x=0 y=0 width=1 height=1\n control edit id=1 x=0 y=0 width=1 height=1 style=WS_NOPE\nend\n",
       "line 2: unknown style WS_NOPE"},
      {"end\n", "line 1: end without dialog or version"},
      {"bitmap 1 \"missing.pbm\"\n", "line 1: cannot read ./missing.pbm"},
      {"string 70000 \"x\"\n", "line 1: bad resource id"},
      {"frobnicate 1\n", "line 1: unknown keyword frobnicate"},
  };
  for (const Case& c : cases) {
    rc::Script s;
    std::string error;
    EXPECT_FALSE(rc::ParseScript(c.text, ".", &s, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A script takes in another's resources; an id given in both is refused,
// with the included file named, and includes cannot go round in circles.
TEST(RcTest, IncludedScriptsAddTheirResources) {
  const std::string dir = ::testing::TempDir() + "/rc_include." + std::to_string(getpid());
  std::filesystem::create_directories(dir + "/shared");
  std::ofstream(dir + "/shared/strings.rcs") << "string 8000 \"Paper\"\nstring 8001 \"Size\"\n";
  std::ofstream(dir + "/loop.rcs") << "include \"loop.rcs\"\n";
  rc::Script s;
  std::string error;
  ASSERT_TRUE(rc::ParseScript("include \"shared/strings.rcs\"\nstring 9 \"own\"\n", dir, &s, &error)) << error;
  EXPECT_EQ(s.strings.size(), 3u);
  EXPECT_EQ(s.strings.at(8001), "Size");
  rc::Script twice;
  EXPECT_FALSE(rc::ParseScript("string 8000 \"x\"\ninclude \"shared/strings.rcs\"\n", dir, &twice, &error));
  EXPECT_EQ(error, "line 2: " + dir + "/shared/strings.rcs: line 1: string given twice");
  rc::Script loop;
  EXPECT_FALSE(rc::ParseScript("include \"loop.rcs\"\n", dir, &loop, &error));
  EXPECT_NE(error.find("includes nested deeper than 8"), std::string::npos) << error;
  EXPECT_FALSE(rc::ParseScript("include \"none.rcs\"\n", dir, &loop, &error));
  EXPECT_EQ(error, "line 1: cannot read " + dir + "/none.rcs");
  std::filesystem::remove_all(dir);
}

}  // namespace
