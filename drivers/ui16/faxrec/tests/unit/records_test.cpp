// The fax records' bytes against fixtures built from their field tables,
// and the row-key order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "faxrec/records.h"

namespace {

// Pins the byte layout of the fax records and the order of row kinds. Each layout test fills a
// struct by field name, builds the expected bytes by offset with Put and Put16, and compares the
// two images whole. A moved field, a changed width or added padding therefore shows up as a
// difference.
std::vector<BYTE> Bytes(const void* p, size_t n) {
  const BYTE* b = static_cast<const BYTE*>(p);
  return std::vector<BYTE>(b, b + n);
}

// Copies no terminator; the fixtures start as zeros, which supply it.
void Put(std::vector<BYTE>& b, size_t at, const char* text) { std::memcpy(&b[at], text, std::strlen(text)); }
// Low byte first, as the records hold their 16-bit numbers.
void Put16(std::vector<BYTE>& b, size_t at, int v) {
  b[at] = BYTE(v);
  b[at + 1] = BYTE(v >> 8);
}

TEST(FaxRecordsTest, PersonRecordBytes) {
  // The `{}` clears the fields, so bytes behind the short texts compare equal to the zero fixture.
  USERINFO u = {};
  std::strcpy(u.UserIndex, "17");
  std::strcpy(u.UserName, "Anna Berg");
  std::strcpy(u.Company, "Velloran");
  std::strcpy(u.Department, "Sales");
  std::strcpy(u.Phone, "+1 555 0100");
  std::strcpy(u.Fax, "+1 555 0199");
  std::strcpy(u.Email, "anna@example.org");
  std::strcpy(u.Address, "1 Main St");
  // 470 bytes are an 8-byte index and seven text fields of 66 bytes: 8 + 7 * 66.
  std::vector<BYTE> expected(470, 0);
  Put(expected, 0, "17");
  Put(expected, 8, "Anna Berg");
  Put(expected, 74, "Velloran");
  Put(expected, 140, "Sales");
  Put(expected, 206, "+1 555 0100");
  Put(expected, 272, "+1 555 0199");
  Put(expected, 338, "anna@example.org");
  Put(expected, 404, "1 Main St");
  EXPECT_EQ(Bytes(&u, sizeof u), expected);
}

TEST(FaxRecordsTest, GroupCounterDriverAndCoverRecordBytes) {
  GROUPINFO g = {};
  std::strcpy(g.GroupIndex, "6002");
  std::strcpy(g.GroupName, "[Sales]");
  std::strcpy(g.Selectindex, "3;17;120;");
  // The 274 bytes are 8 for the index, 66 for the name and 200 for the member list, which starts
  // at 74.
  std::vector<BYTE> eg(274, 0);
  Put(eg, 0, "6002");
  Put(eg, 8, "[Sales]");
  Put(eg, 74, "3;17;120;");
  EXPECT_EQ(Bytes(&g, sizeof g), eg);

  const COUNTINFO c = {5, 3, -2, 1};
  // -2 is 0xFFFE in 16 bits, so its bytes appear as FE, FF.
  EXPECT_EQ(Bytes(&c, sizeof c), (std::vector<BYTE>{5, 0, 3, 0, 0xFE, 0xFF, 1, 0}));

  DRIVERSETUP d = {};
  std::strcpy(d.DriverName, "Office Fax");
  std::strcpy(d.DriverPath, "C:\\WINDOWS\\SYSTEM\\");
  std::vector<BYTE> ed(388, 0);
  Put(ed, 0, "Office Fax");
  Put(ed, 128, "C:\\WINDOWS\\SYSTEM\\");
  EXPECT_EQ(Bytes(&d, sizeof d), ed);

  FAXCOVERPAGEINFO f = {};
  f.sTargetWidth = 2100;
  f.sTargetLength = 2970;
  f.sOrientation = 2;
  f.sCOVERPAGESTYLE = 3;
  f.sCOVERPAGEIMAGEZOOM = 100;
  f.sCOVERPAGEIMAGEX = 50;
  std::strcpy(f.SenderInfo.Fax, "555");
  std::strcpy(f.tcCOVERPAGEIMAGEPATH, "C:\\LOGO.BMP");
  f.sCOVERPAGE_RECEIVER = 1;
  std::strcpy(f.tcCOVERPAGE_SUBJECT, "Offer");
  f.rectCOVERPAGE_bottom = 300;
  f.rectCOVERPAGEIMAGE_left = 7;
  std::vector<BYTE> ef(836, 0);
  Put16(ef, 0, 2100);
  Put16(ef, 2, 2970);
  Put16(ef, 4, 2);
  Put16(ef, 6, 3);
  Put16(ef, 10, 100);
  Put16(ef, 12, 50);
  // The sender is a whole person record starting at 16, so its fax number lies at 16 + 272 = 288.
  // The record ends at 16 + 470 = 486, where the image path begins.
  Put(ef, 16 + 272, "555");
  Put(ef, 486, "C:\\LOGO.BMP");
  Put16(ef, 752, 1);
  Put(ef, 754, "Offer");
  Put16(ef, 826, 300);
  Put16(ef, 828, 7);
  EXPECT_EQ(Bytes(&f, sizeof f), ef);
}

TEST(FaxRecordsTest, RowKeysSortByKind) {
  struct Case {
    int a, b, sign;
  } cases[] = {
      {999, 1000, 0},   {4999, 0, 0},  {6999, 7000, 0},  // one kind each: ordered by text
      {6000, 5000, -1}, {5000, 10, -1}, {6000, 10, -1},  // groups, typed, persons
      {10, 6001, 1},    {5999, 6000, 1},
  };
  for (const Case& c : cases) {
    // The comparison promises a sign and no particular size, so the result is reduced to -1, 0 or
    // 1 before it is checked.
    const int r = CompareRowKinds(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  // These are the first keys of the typed and group ranges, with the last person key before them:
  // 4999, 5000 and 6000.
  EXPECT_EQ(RowKeyKind(4999), FAX_ROW_PERSON);
  EXPECT_EQ(RowKeyKind(5000), FAX_ROW_TYPED);
  EXPECT_EQ(RowKeyKind(6000), FAX_ROW_GROUP);
}

}  // namespace
