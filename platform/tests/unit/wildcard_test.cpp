#include <gtest/gtest.h>

#include "win/files.h"

namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosPattern, MatchesAsWindowsSearchesDo) {
  const Case cases[] = {
      // "FAX*.*" as the fax cleanup uses it: names with and without an extension.
      {"FAX*.*", "FAX", true},
      {"FAX*.*", "FAX1", true},
      {"FAX*.*", "fax2.dat", true},
      {"FAX*.*", "AFAX.DAT", false},
      {"FAX*.*", "FAX.", true},
      {"FAX*.*", "FAX.1.DAT", true},
      {"FAX*.*", "FA", false},
      // Every name.
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"*.*", ".profile", true},
      {"*", "a.b", true},
      // Names without an extension.
      {"*.", "FAX", true},
      {"*.", "FAX.", true},
      {"*.", "FAX.DAT", false},
      {"*.", "A.B.C", false},
      {"FAX.", "fax", true},
      {"FAX.", "FAX.DAT", false},
      // The star before a dot stops at the last dot.
      {"*.DAT", "A.B.DAT", true},
      {"*.DAT", "X.DAT.BAK", false},
      {"*.dat", "FAX2.DAT", true},
      {"*.TMP", "PEL1A2B.TMP", true},
      {"*.B", "A.B.C", false},
      {"*.C", "A.B.C", true},
      {"*1", "FAX1", true},
      {"*X*", "FAX.DAT", true},
      {"a*b", "a.x.b", true},
      // '?': one character, or none at a dot or the end, never the dot.
      {"FAX?.DAT", "FAX1.DAT", true},
      {"FAX?.DAT", "FAX.DAT", true},
      {"FAX?.DAT", "FAX12.DAT", false},
      {"????????.???", "AB.C", true},
      {"????????.???", "ABCDEFGHI.C", false},
      {"A?", "A", true},
      {"A?C", "AC", false},
      {"A?C", "A.C", false},
      {"*.?", "abc", true},
      {"*.?", "ab.c", true},
      {"*.?", "ab.cd", false},
      // Plain names compare without regard to case, also accented letters.
      {"readme.txt", "README.TXT", true},
      {"readme.txt", "README.TXT.BAK", false},
      {"\xC9T\xC9.DOC", "\xE9t\xE9.doc", true},
      {"FAX", "FAX1", false},
      {"", "FAX", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mfp::MatchDosPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

}  // namespace
