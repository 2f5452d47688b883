// The import of CSV rows: the duplicate modes, the number check before
// anything is created, the 1000-person stop, names compared after the cut.
#include <gtest/gtest.h>

#include "faxbook/import.h"

namespace {

// Runs ImportRows on small CSV texts and compares the resulting book with the expected one. Table
// reads the text with the real reader, BookWith makes the persons already there, NameAndFax maps
// the columns, and Faxes turns the book into short "name=fax" strings in book order. The
// ImportQuestions callbacks stand in for the dialogs: they give scripted answers and count how
// often they are asked. The table limit of 2000 rows lies above what the tests supply, so a stop
// comes from the import and not from the reader.
faxbook::CsvTable Table(const std::string& text) {
  faxbook::CsvTable t;
  EXPECT_TRUE(faxbook::ReadCsv(text, 2000, &t)) << t.error;
  return t;
}

// Fields 0 and 4 are the name and the fax. The phone, field 3, stays unmapped, so its number is
// not checked unless a test maps it.
faxbook::ColumnMap NameAndFax() {
  faxbook::ColumnMap m;
  m.column[0] = 0;
  m.column[4] = 1;
  return m;
}

faxbook::AddressBook BookWith(const std::vector<std::pair<std::string, std::string>>& people) {
  faxbook::AddressBook book;
  for (const auto& [name, fax] : people) {
    USERINFO p{};
    faxbook::SetText(p.UserName, 66, name);
    faxbook::SetText(p.Fax, 66, fax);
    faxbook::AddPerson(book, p);
  }
  // Adding persons is only setup, so the book is handed over as unchanged.
  book.changed = false;
  return book;
}

// Book order shows how a person got there: a replaced one keeps its place, an added one stands at
// the end.
std::vector<std::string> Faxes(const faxbook::AddressBook& b) {
  std::vector<std::string> f;
  for (const USERINFO& p : b.persons) f.push_back(BOOK_TEXT(p, UserName) + "=" + BOOK_TEXT(p, Fax));
  return f;
}

TEST(Import, EachDuplicateModeAndAnswer) {
  // The book holds Ann and Bob; the file brings Ann, Bob and Cy.
  const faxbook::CsvTable table = Table("Name,Fax\nAnn,2\nBob,2\nCy,2\n");
  struct Case {
    const char* what;
    int mode;
    std::vector<int> answers;  // of the duplicate dialog, in turn
    std::vector<std::string> book;
    int asked;
    bool stopped;
  };
  // In "no, then yes", Ann is added again behind Bob, Bob is replaced in place, and Cy, who is no
  // duplicate, is added without a question: Ann=1, Bob=2, Ann=2, Cy=2.
  const Case cases[] = {
      {"replace all from the start", faxbook::kDupReplaceAll, {}, {"Ann=2", "Bob=2", "Cy=2"}, 0, false},
      {"keep all from the start", faxbook::kDupKeepAll, {}, {"Ann=1", "Bob=1", "Ann=2", "Bob=2", "Cy=2"}, 0, false},
      {"yes, yes", faxbook::kDupAsk, {faxbook::kDupYes, faxbook::kDupYes}, {"Ann=2", "Bob=2", "Cy=2"}, 2, false},
      {"replace all", faxbook::kDupAsk, {faxbook::kDupReplaceAll}, {"Ann=2", "Bob=2", "Cy=2"}, 1, false},
      {"no, then yes", faxbook::kDupAsk, {faxbook::kDupNo, faxbook::kDupYes}, {"Ann=1", "Bob=2", "Ann=2", "Cy=2"}, 2, false},
      {"do not replace all", faxbook::kDupAsk, {faxbook::kDupKeepAll}, {"Ann=1", "Bob=1", "Ann=2", "Bob=2", "Cy=2"}, 1, false},
      {"cancel", faxbook::kDupAsk, {faxbook::kDupCancel}, {"Ann=1", "Bob=1"}, 1, true},
      {"yes, then cancel", faxbook::kDupAsk, {faxbook::kDupYes, faxbook::kDupCancel}, {"Ann=2", "Bob=1"}, 2, true},
  };
  for (const Case& c : cases) {
    faxbook::AddressBook book = BookWith({{"Ann", "1"}, {"Bob", "1"}});
    size_t asked = 0;
    faxbook::ImportQuestions ask;
    ask.duplicate = [&](const USERINFO& existing, const USERINFO& read) {
      EXPECT_EQ(BOOK_TEXT(existing, UserName), BOOK_TEXT(read, UserName));
      // A question beyond the scripted answers is still counted and answered with cancel, so it
      // shows up in the checks instead of reading past the vector.
      return asked < c.answers.size() ? c.answers[asked++] : (++asked, faxbook::kDupCancel);
    };
    const faxbook::ImportResult r = faxbook::ImportRows(book, table, NameAndFax(), c.mode, ask);
    EXPECT_EQ(Faxes(book), c.book) << c.what;
    EXPECT_EQ(int(asked), c.asked) << c.what;
    EXPECT_EQ(r.stopped, c.stopped) << c.what;
    // New persons have new ids, one after the other.
    for (size_t i = 0; i < book.persons.size(); ++i) EXPECT_EQ(faxbook::PersonKey(book.persons[i]), int(i)) << c.what;
  }
}

TEST(Import, ABadNumberIsCheckedBeforeAnythingIsCreated) {
  const faxbook::CsvTable table = Table("Name,Fax,Tel\nAnn,12x,1\nBob,2,1\n");
  faxbook::ColumnMap map = NameAndFax();
  // With the phone mapped too, both flags are true although only the fax "12x" is wrong: they tell
  // which numbers are mapped, not which one failed.
  map.column[3] = 2;
  // A true answer skips Ann and goes on to Bob; a false one stops the import with the book still
  // empty.
  for (bool skip : {true, false}) {
    faxbook::AddressBook book;
    int asked = 0;
    faxbook::ImportQuestions ask;
    ask.badNumber = [&](const USERINFO& read, bool phone, bool fax) {
      ++asked;
      EXPECT_EQ(BOOK_TEXT(read, UserName), "Ann");
      EXPECT_TRUE(phone && fax);
      return skip;
    };
    const faxbook::ImportResult r = faxbook::ImportRows(book, table, map, faxbook::kDupAsk, ask);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(r.stopped, !skip);
    // Skipped: Bob takes id 0, no orphan record was made for Ann.
    EXPECT_EQ(Faxes(book), skip ? std::vector<std::string>{"Bob=2"} : std::vector<std::string>{});
    if (skip) {
      EXPECT_EQ(faxbook::PersonKey(book.persons[0]), 0);
    }
    // Ann must not use up an id: the counter moves only for Bob.
    EXPECT_EQ(book.counts.MaxUserIndex, skip ? 1 : 0);
  }
}

TEST(Import, NamesAreCutTo32AndComparedCut) {
  const std::string base(32, 'N');
  // Both names share their first 32 characters, so the person added from the first line is found
  // as a duplicate of the second.
  const faxbook::CsvTable table = Table("Name,Fax\n" + base + "-first,1\n" + base + "-second,2\n");
  faxbook::AddressBook book;
  int asked = 0;
  faxbook::ImportQuestions ask;
  ask.duplicate = [&](const USERINFO&, const USERINFO&) { return ++asked, int(faxbook::kDupYes); };
  faxbook::ImportRows(book, table, NameAndFax(), faxbook::kDupAsk, ask);
  // The second differs only past 32 characters: it is the same person.
  EXPECT_EQ(asked, 1);
  // The answer yes replaces the first fax, 1, with 2 and adds no second person.
  EXPECT_EQ(Faxes(book), std::vector<std::string>{base + "=2"});
}

TEST(Import, StopsAt1000PersonsKeepingWhatCameBefore) {
  std::string text = "Name,Fax\n";
  // With the title line this makes 1501 rows, which the reader keeps in full.
  for (int i = 0; i < 1500; ++i) text += "P" + std::to_string(i) + ",1\n";
  faxbook::AddressBook book = BookWith({{"Old", "1"}});
  std::string why;
  faxbook::ImportQuestions ask;
  ask.stopped = [&](const std::string& w) { why = w; };
  const faxbook::ImportResult r = faxbook::ImportRows(book, Table(text), NameAndFax(), faxbook::kDupAsk, ask);
  EXPECT_TRUE(r.stopped);
  // One person is there already, so 999 more fill the book to 1000, and P999 is the first refused.
  EXPECT_EQ(r.added, 999);
  EXPECT_EQ(book.persons.size(), 1000u);
  EXPECT_FALSE(why.empty());
}

TEST(Import, TitlesMappingAndShortLines) {
  const faxbook::CsvTable one = Table("Name\nAnn\n");
  // A single column is refused, even with a title and a data row.
  EXPECT_FALSE(faxbook::TitlesAcceptable(one));
  // Name, nothing, Fax: only two titles are offered; Fax is column 2.
  const faxbook::CsvTable t = Table("Name,,Fax Number,Extra\nAnn,x,123,9\nBob\n,,5\n");
  const auto offered = faxbook::OfferedTitles(t);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[1], (std::pair<int, std::string>{2, "Fax Number"}));
  // Matching ignores case, and the blank titles match nothing because blank columns are never
  // offered.
  const faxbook::ColumnMap map = faxbook::MapByTitles(t, {"name", "", "", "", "fax number", "", ""});
  EXPECT_EQ(map.column[0], 0);
  EXPECT_EQ(map.column[4], 2);
  EXPECT_EQ(map.column[1], -1);
  faxbook::AddressBook book;
  // No callbacks are needed, as no row is a duplicate or has a bad number; Bob's empty fax passes
  // the number check.
  const faxbook::ImportResult r = faxbook::ImportRows(book, t, map, faxbook::kDupAsk, {});
  // Bob's missing fields are empty (never taken from the line before); the
  // line without a name is left out.
  EXPECT_EQ(Faxes(book), (std::vector<std::string>{"Ann=123", "Bob="}));
  // The line ",,5" holds text, so the reader keeps it, and it is the import that leaves it out and
  // counts it.
  EXPECT_EQ(r.unnamed, 1);
}

}  // namespace
