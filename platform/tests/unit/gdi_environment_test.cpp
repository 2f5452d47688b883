// Device environments: kept per device name, read back whole or cut to the
// caller's buffer, and deleted with a count of 0.
#include <gtest/gtest.h>

#include <cstring>

#include "win/gdi.h"

namespace {

TEST(GdiEnvironment, KeptPerDeviceAndReadBack) {
  const char record[] = "settings of the office fax";
  EXPECT_EQ(SetEnvironment("Office Fax", record, sizeof record), int(sizeof record));
  EXPECT_EQ(GetEnvironment("OFFICE FAX", nullptr, 0), int(sizeof record));  // names without case

  char whole[64] = {};
  EXPECT_EQ(GetEnvironment("office fax", whole, sizeof whole), int(sizeof record));
  EXPECT_STREQ(whole, record);
  char cut[8];
  std::memset(cut, 'x', sizeof cut);
  EXPECT_EQ(GetEnvironment("Office Fax", cut, 6), 6);
  EXPECT_EQ(std::memcmp(cut, "settinxx", 8), 0);

  const char shorter[] = "new";
  EXPECT_EQ(SetEnvironment("Office Fax", shorter, sizeof shorter), int(sizeof shorter));
  EXPECT_EQ(GetEnvironment("Office Fax", whole, sizeof whole), int(sizeof shorter));
  EXPECT_EQ(GetEnvironment("Other Printer", whole, sizeof whole), 0);

  EXPECT_EQ(SetEnvironment("Office Fax", nullptr, 0), -1);
  EXPECT_EQ(GetEnvironment("Office Fax", nullptr, 0), 0);
  EXPECT_EQ(SetEnvironment("", record, sizeof record), 0);
  EXPECT_EQ(SetEnvironment("Office Fax", nullptr, 5), 0);
}

}  // namespace
