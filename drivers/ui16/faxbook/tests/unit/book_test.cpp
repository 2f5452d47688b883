// The address book in memory and on disk: damaged files and hand-edited
// counters read without phantom persons or shared ids, writes of exactly
// the records held, member lists within their bytes, the bounded delete
// question.
#include "book_fixture.h"

namespace {

using booktest::BookFixture;
using booktest::kDir;
using booktest::Person;

// Checks the address book by building it in memory, saving it, damaging the stored files or
// counters, and loading it again. BookOf gives the small books that many tests start from: persons
// P0, P1 and so on, whose ids follow their position from 0. The disk tests use the fixture's
// private root and compare raw file bytes and stored counters, so they depend on the record
// layout. The plain tests at the end need no files and cover id limits, member lists, the delete
// question and the company list.
faxbook::AddressBook BookOf(int persons) {
  faxbook::AddressBook book;
  for (int i = 0; i < persons; ++i) faxbook::AddPerson(book, Person("P" + std::to_string(i), "1"));
  return book;
}

TEST_F(BookFixture, ApplyWritesExactlyTheRecordsHeldAndTheCounters) {
  faxbook::AddressBook book = BookOf(3);
  faxbook::AddGroup(book, "Sales", {0, 2});
  std::string error;
  ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error)) << error;
  EXPECT_FALSE(book.changed);
  const std::string users = FileBytes(FAX_FILE_USERS), groups = FileBytes(FAX_FILE_GROUPS);
  ASSERT_EQ(users.size(), 3 * sizeof(USERINFO));
  ASSERT_EQ(groups.size(), sizeof(GROUPINFO));
  // A person record is 470 bytes, so the second begins at 470. Each compared string includes its
  // terminating zero, which proves that the text ends there.
  EXPECT_EQ(users.substr(470 + 0, 2), std::string("1\0", 2));       // UserIndex of the second
  EXPECT_EQ(users.substr(470 + 8, 3), std::string("P1\0", 3));      // its UserName at 8
  EXPECT_EQ(groups.substr(0, 5), std::string("6000\0", 5));
  // The name is stored in brackets, and the member list at 74 ends every id with a semicolon.
  EXPECT_EQ(groups.substr(8, 8), std::string("[Sales]\0", 8));
  EXPECT_EQ(groups.substr(74, 5), std::string("0;2;\0", 5));
  const COUNTINFO c = StoredCounts();
  // The first two counters are next ids, not totals: persons 0 to 2 give 3, and group 6000 gives
  // 1, counted from the group base.
  EXPECT_EQ(c.MaxUserIndex, 3);
  EXPECT_EQ(c.MaxGroupIndex, 1);
  EXPECT_EQ(c.TotalMember, 3);
  EXPECT_EQ(c.TotalGroup, 1);

  // Five persons, then two: nothing of the other three is left behind.
  book = BookOf(5);
  ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error));
  // Only the vector shrinks here; saving takes the totals from the vectors, not from the counters.
  book.persons.resize(2);
  ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error));
  EXPECT_EQ(FileBytes(FAX_FILE_USERS).size(), 2 * sizeof(USERINFO));
}

TEST_F(BookFixture, DamagedFilesAndCountersReadAsWhatIsThere) {
  faxbook::AddressBook book = BookOf(4);
  std::string error;
  ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error));
  const std::string whole = FileBytes(FAX_FILE_USERS);

  struct Case {
    const char* what;
    size_t bytes;  // of the persons file kept
    // In order: the next person id, the next group number, the persons counted and the groups
    // counted.
    COUNTINFO counts;
    size_t persons;
    SHORT nextId;
  };
  // The file decides how many persons there are, and the next id is the larger of the counter and
  // the highest id present plus one. The truncated file holds 1040 bytes, so two whole records and
  // 100 bytes that are ignored; its next id stays 4 from the counter, though the highest id left
  // is 1. With the counter at -7, ids 0 to 3 still give 4.
  const Case cases[] = {
      {"as written", whole.size(), {4, 0, 4, 0}, 4, 4},
      {"a truncated file", 2 * 470 + 100, {4, 0, 4, 0}, 2, 4},
      {"a count far above the file", whole.size(), {4, 0, 30000, 0}, 4, 4},
      {"a negative count", whole.size(), {4, 0, -3, 0}, 4, 4},
      {"a count below the file", whole.size(), {4, 0, 1, 0}, 4, 4},
      {"a next id below the ids present", whole.size(), {1, 0, 4, 0}, 4, 4},
      {"a negative next id", whole.size(), {-7, -7, 4, 0}, 4, 4},
      {"an empty file", 0, {4, 0, 4, 0}, 0, 4},
  };
  for (const Case& c : cases) {
    // File and counters are both written afresh, so no case sees what the one before it left.
    WriteBytes(FAX_FILE_USERS, whole.substr(0, c.bytes));
    SetCounts(c.counts);
    std::string note;
    const faxbook::AddressBook read = faxbook::LoadAddressBook(kDir, &note);
    EXPECT_EQ(read.persons.size(), c.persons) << c.what;
    EXPECT_EQ(read.counts.TotalMember, SHORT(c.persons)) << c.what;
    EXPECT_EQ(read.counts.MaxUserIndex, c.nextId) << c.what;
    EXPECT_EQ(read.counts.MaxGroupIndex >= 0, true) << c.what;
    // A note must appear whenever a count or next id had to be corrected, and must be absent for
    // an undamaged book.
    EXPECT_EQ(note.empty(), std::string(c.what) == "as written") << c.what << ": " << note;
    for (const USERINFO& p : read.persons) EXPECT_NE(p.UserName[0], 0) << c.what << ": a phantom person";
  }
  // Missing files and counters: an empty book.
  std::remove((dir_ + "/" FAX_FILE_USERS).c_str());
  RegDeleteKey(HKEY_CURRENT_USER, FAX_KEY);
  const faxbook::AddressBook empty = faxbook::LoadAddressBook(kDir);
  EXPECT_TRUE(empty.persons.empty() && empty.groups.empty());
}

TEST_F(BookFixture, WrongAndRepeatedIdsGetNewOnes) {
  // Ids "3", "3" (repeated), "6001" (a group's range), "x" (no number).
  std::string users;
  for (const char* id : {"3", "3", "6001", "x"}) {
    USERINFO p = Person(std::string("N") + id, "1");
    faxbook::SetText(p.UserIndex, sizeof p.UserIndex, id, 7);
    users.append(reinterpret_cast<const char*>(&p), sizeof p);
  }
  WriteBytes(FAX_FILE_USERS, users);
  // The counter 2 lies below the ids present, so loading first raises it to 4, above the valid 3.
  // The 6001 is out of a person's range and does not raise it.
  SetCounts({2, 0, 4, 0});
  std::string note;
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir, &note);
  ASSERT_EQ(book.persons.size(), 4u);
  std::vector<int> ids;
  for (const USERINFO& p : book.persons) ids.push_back(faxbook::PersonKey(p));
  // The first 3 keeps its id; the repeated one, 6001 and "x" take 4, 5 and 6 in file order,
  // leaving 7 as the next id.
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(book.counts.MaxUserIndex, 7);
  EXPECT_TRUE(book.changed);  // Apply writes the repaired ids
  EXPECT_NE(note.find("3 entries"), std::string::npos) << note;
}

TEST_F(BookFixture, UnterminatedFieldsOfAFileEndWithinTheirWidth) {
  // Exactly one record without a single zero byte, so every text in it would run on into the next
  // field.
  WriteBytes(FAX_FILE_USERS, std::string(470, 'x'));
  SetCounts({0, 0, 1, 0});
  const faxbook::AddressBook book = faxbook::LoadAddressBook(kDir);
  ASSERT_EQ(book.persons.size(), 1u);
  // The name field is 66 bytes wide and its last byte is forced to zero, which leaves 65
  // characters.
  EXPECT_EQ(BOOK_TEXT(book.persons[0], UserName).size(), 65u);
  EXPECT_EQ(BOOK_TEXT(book.persons[0], UserIndex), "0");  // "xxxxxxx" is no id
}

TEST_F(BookFixture, AFailedWriteKeepsTheOldBookAndTheCounters) {
  faxbook::AddressBook book = BookOf(2);
  std::string error;
  ASSERT_TRUE(faxbook::SaveAddressBook(book, kDir, &error));
  const std::string before = FileBytes(FAX_FILE_USERS);
  faxbook::AddPerson(book, Person("New", "2"));
  // The groups file's name is taken by a folder: it cannot be replaced.
  std::remove((dir_ + "/" FAX_FILE_GROUPS).c_str());
  // The saved groups file had to be removed first to free its name for the folder.
  mfp::MakeDirs(dir_ + "/" FAX_FILE_GROUPS "/x");
  EXPECT_FALSE(faxbook::SaveAddressBook(book, kDir, &error));
  EXPECT_NE(error.find(FAX_FILE_GROUPS), std::string::npos) << error;
  EXPECT_TRUE(book.changed);
  EXPECT_EQ(StoredCounts().TotalMember, 2);
  // Saving replaces the groups file first, then the persons file, and stores the counters last. A
  // failure at the first step therefore leaves the old persons and the old count of 2.
  EXPECT_EQ(FileBytes(FAX_FILE_USERS), before);  // not replaced while the groups file failed
}

TEST(AddressBook, IdsStopBelow5000AndMemberListsStayWithinTheirBytes) {
  faxbook::AddressBook book;
  // 4999 is the last id a person can have: one more person fits, and the next is refused though
  // the book is nearly empty.
  book.counts.MaxUserIndex = 4999;
  EXPECT_TRUE(faxbook::CannotAddPerson(book).empty());
  faxbook::AddPerson(book, Person("Last", "1"));
  EXPECT_EQ(faxbook::PersonKey(book.persons.back()), 4999);
  EXPECT_FALSE(faxbook::CannotAddPerson(book).empty());

  struct Case {
    int first, count;
    bool fits;
  };
  // Two bounds apply separately. 51 short ids would take only 143 characters yet are too many
  // members; 40 four-digit ids are few enough but reach 200 characters.
  const Case cases[] = {
      {0, 50, true},       // "0;" to "49;": 140 characters
      {0, 51, false},      // 51 members
      {1000, 39, true},    // 39 x "1000;": 195 characters
      {1000, 40, false},   // 200 characters
      {4000, 50, false},   // 250 characters
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    for (int i = 0; i < c.count; ++i) ids.push_back(c.first + i);
    EXPECT_EQ(faxbook::MemberText(ids, nullptr), c.fits) << c.first << " x " << c.count;
  }
  std::vector<int> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(i);
  const int g = faxbook::AddGroup(book, "Fifty", fifty);
  EXPECT_EQ(faxbook::GroupMembers(book.groups[size_t(g)]), fifty);
  // The display name comes back without the brackets it is stored in.
  EXPECT_EQ(faxbook::GroupDisplayName(book.groups[size_t(g)]), "Fifty");
}

TEST(AddressBook, TheDeleteQuestionListsTheGroupsWithinItsBound) {
  faxbook::AddressBook book = BookOf(2);
  faxbook::AddGroup(book, "Sales", {0, 1});
  faxbook::AddGroup(book, "Other", {1});
  faxbook::AddGroup(book, "Support", {0});
  const std::string intro = "This has linked information with some groups.", ask = "Do you want to delete?";
  // Person 0 is in Sales and Support but not in Other, so only those two are listed, in table
  // order.
  EXPECT_EQ(faxbook::DeletePersonQuestion(book, 0, intro, ask), intro + "\n[Sales]\n[Support]\n" + ask);
  faxbook::AddressBook alone = BookOf(1);
  EXPECT_EQ(faxbook::DeletePersonQuestion(alone, 0, intro, ask), ask);

  // Twenty groups of 32-character names: the list ends with "..." and the
  // question stays within 265 characters, still asking.
  for (int i = 0; i < 20; ++i) faxbook::AddGroup(book, std::string(30, char('a' + i)) + "xy", {0});
  const std::string q = faxbook::DeletePersonQuestion(book, 0, intro, ask);
  EXPECT_LE(q.size(), size_t(BOOK_QUESTION_LIMIT));
  EXPECT_NE(q.find("\n...\n" + ask), std::string::npos) << q;
  EXPECT_EQ(q.substr(0, intro.size()), intro);
}

TEST(AddressBook, CompaniesAreOfferedOnceInTableOrder) {
  faxbook::AddressBook book;
  for (const char* c : {"Berg", "", "Acme", "Berg", "acme"}) faxbook::AddPerson(book, Person("x", "1", c));
  // Field 1 is the company. Blank values are left out, case makes a difference, and the order is
  // that of first appearance, not alphabetical.
  EXPECT_EQ(faxbook::DistinctValues(book, 1), (std::vector<std::string>{"Berg", "Acme", "acme"}));
}

}  // namespace
