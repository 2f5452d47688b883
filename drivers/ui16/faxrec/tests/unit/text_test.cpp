// Text routines of the fax pages and the group member lists, with inputs
// longer than the routines' limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "faxrec/text.h"

namespace {

// The buffer starts zero-filled and the copy stops at capacity - 1, so the text has its zero even
// when the input is too long. With a capacity of 16, only 15 of 40 commas get in.
std::string Replaced(const std::string& in, const char* from, const char* to, int capacity = 1000) {
  std::string buf(size_t(capacity), '\0');
  std::memcpy(buf.data(), in.data(), std::min(in.size(), size_t(capacity - 1)));
  Replace_string(buf.data(), capacity, from, to);
  return buf.c_str();
}

TEST(FaxTextTest, ReplaceString) {
  // Three commas hold two empty gaps, so the last comma of one replacement has to pair with the
  // comma behind it. Resuming after the whole replacement would give "a, ,,b," instead.
  EXPECT_EQ(Replaced("a,,,b,", ",,", ", ,"), "a, , ,b,");
  EXPECT_EQ(Replaced("x\ny\n", "\n", ","), "x,y,");
  EXPECT_EQ(Replaced("aaa", "a", "aa"), "aaaaaa");  // a replacement holding the pattern ends
  EXPECT_EQ(Replaced("abc", "", "x"), "abc");
  // 999 commas already fill the 1000-byte buffer up to its zero, so the growing replacement must
  // drop text at the end and keep the length at 999.
  EXPECT_EQ(Replaced(std::string(998, ',') + ",", ",,", ", ,").size(), 999u);
  EXPECT_EQ(Replaced(std::string(40, ','), ",,", ", ,", 16).size(), 15u);
}

TEST(FaxTextTest, SplitString) {
  char fields[50][66];
  // The trailing comma opens no fourth field, while a piece holding just a space does count as
  // one.
  EXPECT_EQ(Split_string("Name, ,Fax,", ",", &fields[0][0], 66, 50), 3);
  EXPECT_STREQ(fields[1], " ");
  EXPECT_STREQ(fields[2], "Fax");
  EXPECT_EQ(Split_string(",,a,,b", ",", &fields[0][0], 66, 50), 2);  // empty pieces are skipped
  const std::string longField(100, 'L');
  // A field of 100 characters is cut to its 66-byte row: 65 characters and the zero.
  EXPECT_EQ(Split_string(longField.c_str(), ",", &fields[0][0], 66, 50), 1);
  EXPECT_EQ(std::strlen(fields[0]), 65u);
  std::string many;
  for (int i = 0; i < 80; ++i) many += "f,";
  // 80 pieces meet 50 rows, so splitting stops at the row count and reports 50.
  EXPECT_EQ(Split_string(many.c_str(), ",", &fields[0][0], 66, 50), 50);
  const std::string overlong = std::string(5000, 'h') + ",tail";  // only 1023 characters count
  EXPECT_EQ(Split_string(overlong.c_str(), ",", &fields[0][0], 66, 50), 1);
}

TEST(FaxTextTest, TrimAndTelephoneCheck) {
  struct Case {
    const char* in;
    // Mode 0 trims both ends, 1 the leading blanks alone and 2 the trailing ones alone; inner
    // blanks stay in each mode.
    int mode;
    const char* out;
  } trims[] = {{"  a b  ", 0, "a b"}, {"  a b  ", 1, "a b  "}, {"  a b  ", 2, "  a b"}, {"   ", 0, ""}};
  for (const Case& c : trims) {
    char buf[16];
    std::strcpy(buf, c.in);
    Trim_String(buf, c.mode);
    EXPECT_STREQ(buf, c.out) << c.in << " " << c.mode;
  }
  // An empty or blank number passes, so a caller that requires a number has to test for that
  // itself. Capital P is accepted, but the small p below is not.
  for (const char* good : {"", "   ", "+49-30 1234*#P", "0123456789"})
    EXPECT_EQ(CheckTelNumberbyStr(good), 1) << good;
  for (const char* bad : {"555x1234", "(030) 1234", "p"}) EXPECT_EQ(CheckTelNumberbyStr(bad), 0) << bad;
}

TEST(FaxTextTest, EightDotThreeNamesAndRecordText) {
  // The file name is short enough here; the 14-letter folder alone makes the path fail, so folders
  // are held to the limit too.
  EXPECT_FALSE(PathFitsEightDotThree("C:\\LONGFOLDERNAME\\A.CSV"));
  EXPECT_TRUE(PathFitsEightDotThree("C:\\DATA\\BOOK.CSV"));
  EXPECT_FALSE(PathFitsEightDotThree("C:\\DATA\\ADDRESSES.CSV"));
  EXPECT_FALSE(PathFitsEightDotThree("C:\\DATA\\BOOK.CSVX"));
  char fax[64];
  char field[66];
  std::memset(field, '9', sizeof field);  // a field without its zero
  CopyRecordText(fax, sizeof fax, field, sizeof field);
  EXPECT_EQ(std::strlen(fax), 63u);
}

TEST(FaxTextTest, DeleteArrayRecord) {
  int a[4] = {1, 2, 3, 4};
  // Removing index 1 moves 3 and 4 down one place and clears the freed last element.
  DeleteArrayRecord(a, sizeof a[0], 1, 4);
  EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{1, 3, 4, 0}));
  DeleteArrayRecord(a, sizeof a[0], 7, 4);  // out of range: nothing
  EXPECT_EQ(a[0], 1);
}

TEST(FaxTextTest, GroupMembers) {
  GROUPINFO g = {};
  std::strcpy(g.GroupName, "[Sales]");
  for (int id : {3, 17, 120}) ASSERT_TRUE(AddGroupMember(&g, id));
  EXPECT_STREQ(g.Selectindex, "3;17;120;");
  EXPECT_TRUE(IsGroupMember(&g, "17"));
  EXPECT_TRUE(IsGroupMember(&g, "3"));
  // Ids are compared whole: 7 is the end of the member 17, and 12 the beginning of 120, yet
  // neither is a member.
  EXPECT_FALSE(IsGroupMember(&g, "7"));
  EXPECT_FALSE(IsGroupMember(&g, "12"));
  EXPECT_TRUE(AddGroupMember(&g, 17));  // already a member, not added twice
  EXPECT_EQ(GroupMemberCount(&g), 3);

  // Four-digit ids take five characters: the 200-byte list is full before
  // 50 members, and an id that does not fit is refused, not written over.
  GROUPINFO big = {};
  // The ids 1000 to 1038 take 39 * 5 = 195 bytes. A fortieth would need 200 and a zero behind
  // them, one byte more than the field has.
  int added = 0;
  while (AddGroupMember(&big, 1000 + added)) ++added;
  EXPECT_EQ(added, 39);
  EXPECT_EQ(std::strlen(big.Selectindex), 195u);
  GROUPINFO fifty = {};
  // These ids take 10 * 2 + 40 * 3 = 140 characters, so there is room left in the list and the
  // refusals below come from the limit of 50 members.
  for (int id = 0; id < 50; ++id) ASSERT_TRUE(AddGroupMember(&fifty, id));
  EXPECT_FALSE(AddGroupMember(&fifty, 50));
  EXPECT_FALSE(AddGroupMember(&fifty, 5000));
  // A list without its zero is read within the field.
  std::memset(big.Selectindex, '1', sizeof big.Selectindex);
  EXPECT_FALSE(IsGroupMember(&big, "1"));
}

}  // namespace

namespace {

// A null argument removes the variable and an empty one sets it to nothing; both must silence the
// trace. The variable is removed again at the end so that no later test inherits it.
std::string TracedWith(const char* listening, const std::string& name) {
  if (listening)
    setenv("MFP_DEBUG_OUTPUT", listening, 1);
  else
    unsetenv("MFP_DEBUG_OUTPUT");
  testing::internal::CaptureStderr();
  FAX_Trace("page %d of %s: %04X\n", 3, name.c_str(), 0x1F);
  std::string out = testing::internal::GetCapturedStderr();
  unsetenv("MFP_DEBUG_OUTPUT");
  return out;
}

TEST(FaxTraceTest, GoesToTheDebuggerOutputOnlyWhenSomethingListens) {
  EXPECT_EQ(TracedWith("1", "cover"), "page 3 of cover: 001F\n");
  EXPECT_EQ(TracedWith(nullptr, "cover"), "");
  EXPECT_EQ(TracedWith("", "cover"), "");
  const std::string longText = TracedWith("1", std::string(3000, 'x'));
  EXPECT_EQ(longText.size(), 1023u);  // cut to the trace buffer, never past it
  EXPECT_EQ(longText.rfind("page 3 of xxx", 0), 0u);
}

}  // namespace
