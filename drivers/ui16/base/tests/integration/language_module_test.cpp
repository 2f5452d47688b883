// The fax build's language resource module as the system loads it: every
// identifier the pages and dialogs ask for, the texts the fax pages quote,
// and pictures that an independent decoder reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core_test_support.h"
#include "pnm_bitmap.h"
#include "win/errors.h"
#include "win/resource.h"

namespace {

// Loads FAXML.DLL afresh for each test and checks its strings, dialog templates, bitmaps and
// version block through the resource calls. Text and Data fetch a resource by its number, and the
// tests compare what comes back with fixed tables. Dialogs are parsed byte by byte in ControlIds,
// while bitmaps become files that outside programs decode. A failed load ends the test in SetUp,
// yet TearDown still runs, hence its null check.
class LanguageModuleTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    module_ = LoadLibrary("FAXML.DLL");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    RootFixture::TearDown();
  }
  // An identifier the module lacks gives an empty string, which EveryRequiredStringIsThere relies
  // on. A text of more than 255 characters would come back cut.
  std::string Text(UINT id) {
    char buf[256];
    LoadString(module_, id, buf, sizeof buf);
    return buf;
  }
  // On a null answer *size is left as it was, so callers set it first and check the pointer before
  // using either.
  const BYTE* Data(int type, int id, DWORD* size) {
    HRSRC r = FindResource(module_, MAKEINTRESOURCE(id), MAKEINTRESOURCE(type));
    if (r == nullptr) return nullptr;
    *size = SizeofResource(module_, r);
    return static_cast<const BYTE*>(LockResource(LoadResource(module_, r)));
  }
  HMODULE module_ = nullptr;
};

TEST_F(LanguageModuleTest, EveryRequiredStringIsThere) {
  std::vector<UINT> ids = {3003, 3907};
  for (UINT id = 1030; id <= 1104; ++id) ids.push_back(id);
  for (UINT id = 8000; id <= 8116; ++id) ids.push_back(id);
  for (UINT id = 8500; id <= 8513; ++id) ids.push_back(id);
  for (UINT id : ids) EXPECT_FALSE(Text(id).empty()) << "string " << id;
}

TEST_F(LanguageModuleTest, QuotedTextsAreThoseOfTheFaxPages) {
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {
      {8011, "Sender Information"},  {8012, "Name:"},          {8016, "Fax Number:"},
      {8020, "View:"},               {8024, "Add User"},       {8029, "Export"},
      {8035, "This user already exists in Address Book."},      {8042, "Destination Settings"},
      {8045, "Cover Sheet"},         {8047, "No Cover Sheet"}, {8048, "Style 1"},
      {8056, "Style 9"},             {8060, "X :"},            {8066, "Edit..."},
      {8068, "Error"},               {8081, "OK"},             {8082, "Cancel"},
      {8093, "Name"},                {8097, "Fax Number"},     {8099, "Address"},
      {8104, "Fax Number:"},         {8108, "Destination: All Selected Users"},
      {8110, "Replace Confirmation"}, {8115, "Warning"},
      {8113, "Address Book already include this import user,"},
      {8500, "This has linked information with some groups."},
      {8502, "Maximum 50 members can be selected at one time."},
      {8506, "[Name] and [Fax Number] must have mapping items."},
      {8510, "Please enter [Name]. "},
      {8511, "Cannot import more than 1000 users' information."},
      {8513, "Do you want to continue to import other users' information?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.id), c.text) << c.id;
  // Five bytes hold four characters and the ending zero, so "Add User" becomes "Add " and the
  // answer is 4, the count without the zero.
  char small[5];
  EXPECT_EQ(LoadString(module_, 8024, small, sizeof small), 4);
  EXPECT_STREQ(small, "Add ");
  // The buffer still holds "Add " here, so the empty text afterwards shows that a missing string
  // clears it.
  EXPECT_EQ(LoadString(module_, 7000, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

// The control ids of a 16-bit dialog template.
std::set<int> ControlIds(const BYTE* t, DWORD size) {
  std::set<int> ids;
  DWORD style;
  std::memcpy(&style, t, 4);
  const int count = t[4];
  // The fixed part is 13 bytes: the style (4), the control count (1) and four 16-bit numbers for
  // position and size (8).
  size_t p = 13;
  auto skipText = [&] {
    // A name is either the byte 0xFF with a 16-bit ordinal, 3 bytes in all, or text with an ending
    // zero. An empty name is a single zero byte.
    if (t[p] == 0xFF) p += 3;
    else {
      while (t[p] != 0) ++p;
      ++p;
    }
  };
  skipText();  // menu
  skipText();  // class
  skipText();  // caption
  // 0x40 is DS_SETFONT: only then do a 16-bit point size and a face name follow the caption.
  if (style & 0x40) {
    p += 2;
    skipText();
  }
  for (int i = 0; i < count && p + 14 <= size; ++i) {
    // Each control starts with 14 bytes: position and size (8), the identifier (2, low byte first)
    // and the style (4).
    ids.insert(t[p + 8] | t[p + 9] << 8);
    p += 14;
    // A class byte with the high bit set names a predefined class by itself; otherwise the class
    // is a text.
    if (t[p] & 0x80) ++p;
    else skipText();
    skipText();
    // The last item is a count byte and that many bytes of extra data; skipping both reaches the
    // next control.
    p += 1 + t[p];
  }
  return ids;
}

TEST_F(LanguageModuleTest, DialogTemplatesHoldTheControlsTheirPagesUse) {
  struct Case {
    int id;
    std::vector<int> controls;
  } cases[] = {
      {3101, {3103, 3104, 3105, 3106, 3107, 3108, 3007, 3008, 3009, 3010, 3011, 3012, 3013, 3014,
              3001, 3109, 1025, 1026, 1028, 1023}},
      {3150, {3303, 3305, 3315, 3151, 3152, 3153, 3154, 3155, 3156, 3157}},
      {3201, {3202, 3203, 3204, 3205, 3207, 3208, 3209, 3210, 3211}},
      {3501, {3502, 3503, 3510, 1023, 1024}},
      {1000, {1005, 1006, 1018, 1035, 1053, 1054, 1055, 1056, 3003}},
      {1001, {1022, 1036, 1057, 1059, 1060, 1061, 1062, 3002, 3003}},
      {3301, {3303, 3304, 3306, 3308, 3310, 3312, 3314, 3316, 3002, 2}},
      {3401, {3403, 3404, 3405, 3406, 3407, 3408, 3409, 3410, 3002, 2}},
      {3850, {3851, 3306, 3308, 3852, 3853, 3854, 3855, 3303, 3315, 3002, 2}},
      {3870, {3871, 3873, 3874, 3875, 3876, 3877, 3878, 3879, 3880, 3881, 3892, 3893, 2}},
  };
  for (const Case& c : cases) {
    DWORD size = 0;
    const BYTE* t = Data(5, c.id, &size);
    ASSERT_NE(t, nullptr) << "dialog " << c.id;
    const std::set<int> ids = ControlIds(t, size);
    // Only the listed controls must be present; others in the template do not fail the test.
    for (int control : c.controls) EXPECT_TRUE(ids.count(control)) << c.id << ": control " << control;
  }
}

TEST_F(LanguageModuleTest, PicturesDecodeWithAnIndependentReader) {
  struct Case {
    int id;
    const char* source;
  } cases[] = {{3900, "addressbook.ppm"}, {3901, "sample-portrait.pbm"}, {3902, "sample-landscape.pbm"},
               {3904, "scaled-portrait.pbm"}, {3906, "scaled-landscape.pbm"}};
  for (const Case& c : cases) {
    DWORD size = 0;
    const BYTE* dib = Data(2, c.id, &size);
    ASSERT_NE(dib, nullptr) << c.id;
    // A resource bitmap lacks the file header: put one in front.
    DWORD headerSize, colours;
    std::memcpy(&headerSize, dib, 4);
    std::memcpy(&colours, dib + 32, 4);
    std::vector<BYTE> file = {'B', 'M'};
    // The pixels start after the 14-byte file header, the info header and 4 bytes per colour. With
    // a 40-byte header and 2 colours that is 14 + 40 + 8 = 62.
    const DWORD total = 14 + size, bits = 14 + headerSize + 4 * colours;
    // After "BM" come the file size, a reserved zero and the pixel offset, each 4 bytes with the
    // low byte first, which makes up the 14 bytes.
    for (DWORD v : {total, DWORD(0), bits})
      for (int i = 0; i < 4; ++i) file.push_back(BYTE(v >> (8 * i)));
    file.insert(file.end(), dib, dib + size);
    coretest::ExpectBitmapMatches(file.data(), file.size(), std::string("resources/nls/pictures/") + c.source,
                                  root_);
  }
}

TEST_F(LanguageModuleTest, ModuleCarriesAVersionBlock) {
  DWORD size = 0;
  const BYTE* v = Data(16, 1, &size);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v + 4)), "VS_VERSION_INFO");
  // The block's first word is its own length, which must cover the whole resource. The key follows
  // two 16-bit words, hence the 4 above.
  EXPECT_EQ(DWORD(v[0] | v[1] << 8), size);
  EXPECT_EQ(FindResource(module_, MAKEINTRESOURCE(1), MAKEINTRESOURCE(5)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
