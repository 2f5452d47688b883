// The CSV reader and writer: quoting only where needed, every line form,
// both encodings, and hostile files read within their bounds.
#include <gtest/gtest.h>

#include "faxbook/csv.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"Anna", "Anna"},
      {"", ""},
      {"1 Main St, Springfield", "\"1 Main St, Springfield\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {" blank ", " blank "},
      {"=SUM(A1)", "=SUM(A1)"},  // written as it stands: the stored format
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(faxbook::CsvField(in), out) << in;
}

TEST(ReadCsv, LinesAndFieldsOfEveryForm) {
  struct Case {
    const char* what;
    std::string bytes;
    Rows rows;
  };
  const Case cases[] = {
      {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"LF, no last break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"CR alone", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
      {"empty fields stay empty", "Ann,,12345\n", {{"Ann", "", "12345"}}},
      {"quoted comma and quote", "\"Berg, Sons\",\"say \"\"hi\"\"\"\n", {{"Berg, Sons", "say \"hi\""}}},
      {"a quoted line break", "\"1 Main St\r\nTown\",x\r\n", {{"1 Main St\r\nTown", "x"}}},
      {"blank lines skipped", "a,b\n\n,,,\r\n\r\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"a quote inside a field", "ab\"c,d\n", {{"ab\"c", "d"}}},
      {"fewer fields", "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
  };
  for (const Case& c : cases) {
    faxbook::CsvTable t;
    ASSERT_TRUE(faxbook::ReadCsv(c.bytes, 100, &t)) << c.what << ": " << t.error;
    EXPECT_EQ(t.rows, c.rows) << c.what;
    EXPECT_TRUE(faxbook::DescribeCsvRepairs(t).empty()) << c.what;
  }
}

TEST(ReadCsv, EncodingsAreFoundAndConverted) {
  faxbook::CsvTable t;
  // UTF-8 with a byte-order mark; the euro sign is 0x80 in Windows-1252.
  ASSERT_TRUE(faxbook::ReadCsv("\xEF\xBB\xBFName,Fax\nJ\xC3\xBCrgen \xE2\x82\xAC,1\n", 10, &t));
  EXPECT_TRUE(t.utf8);
  EXPECT_EQ(t.rows[1][0], "J\xFCrgen \x80");
  // Windows-1252 (not valid UTF-8): kept as it is.
  ASSERT_TRUE(faxbook::ReadCsv("Name,Fax\nJos\xE9,1\n", 10, &t));
  EXPECT_FALSE(t.utf8);
  EXPECT_EQ(t.rows[1][0], "Jos\xE9");
  // Characters the code page lacks are read as "?" and counted.
  ASSERT_TRUE(faxbook::ReadCsv("Name,Fax\n\xE4\xB8\xAD\xE6\x96\x87,1\n", 10, &t));
  EXPECT_EQ(t.rows[1][0], "??");
  EXPECT_EQ(t.unrepresentable, 2);
  EXPECT_NE(faxbook::DescribeCsvRepairs(t).find("2 character(s)"), std::string::npos);
}

TEST(ReadCsv, HostileFilesStayWithinBounds) {
  faxbook::CsvTable t;
  // A field of 5000 characters on a line of 100000.
  std::string line = std::string(5000, 'x') + "," + std::string(95000, 'y') + "\n";
  ASSERT_TRUE(faxbook::ReadCsv("a,b\n" + line, 10, &t));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1][0].size(), size_t(CSV_FIELD_BYTES));
  EXPECT_EQ(t.cutFields, 2);

  // 60 columns: 50 are kept.
  std::string wide;
  for (int i = 0; i < 60; ++i) wide += (i ? "," : "") + std::to_string(i);
  ASSERT_TRUE(faxbook::ReadCsv(wide + "\n", 10, &t));
  EXPECT_EQ(t.rows[0].size(), size_t(CSV_MAX_COLUMNS));
  EXPECT_EQ(t.droppedColumns, 10);

  // NUL bytes are left out.
  ASSERT_TRUE(faxbook::ReadCsv(std::string("An\0n,1\n", 7), 10, &t));
  EXPECT_EQ(t.rows[0][0], "Ann");
  EXPECT_EQ(t.nulBytes, 1);

  // A quote left open refuses the file and names the line it opened on.
  EXPECT_FALSE(faxbook::ReadCsv("a,b\nc,d\n\"e,f\ng,h\n", 10, &t));
  EXPECT_EQ(t.error, "line 3: a quoted field is never closed");
  EXPECT_TRUE(t.rows.empty());

  // 1500 lines: only as many as asked for are kept.
  std::string many = "Name,Fax\n";
  for (int i = 0; i < 1500; ++i) many += "P" + std::to_string(i) + ",1\n";
  ASSERT_TRUE(faxbook::ReadCsv(many, 1002, &t));
  EXPECT_EQ(t.rows.size(), 1002u);
  EXPECT_TRUE(t.truncated);
  EXPECT_EQ(t.lines[1001], 1002);
}

TEST(ExportCsv, ATitleLineThenOnePersonALineEndedByCrLf) {
  faxbook::AddressBook book;
  USERINFO p{};
  faxbook::SetText(p.UserName, 66, "J\xFCrgen");
  faxbook::SetText(p.Address, 66, "1 Main St, \"Old\" Town");
  faxbook::SetText(p.Fax, 66, "555");
  faxbook::AddPerson(book, p);
  const std::string text = faxbook::ExportCsv(book, {"Name", "C", "D", "T", "F", "E", "A"});
  EXPECT_EQ(text, "Name,C,D,T,F,E,A\r\nJ\xC3\xBCrgen,,,,555,,\"1 Main St, \"\"Old\"\" Town\"\r\n");
  faxbook::CsvTable back;
  ASSERT_TRUE(faxbook::ReadCsv(text, 10, &back));
  EXPECT_EQ(back.rows[1][6], "1 Main St, \"Old\" Town");
  EXPECT_EQ(back.rows[1][0], "J\xFCrgen");
}

}  // namespace
