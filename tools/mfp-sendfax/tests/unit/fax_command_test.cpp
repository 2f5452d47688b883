// mfp-sendfax's command line as tables: what each form gives, what is
// refused, and the sheet's script the destinations become.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fax_command.h"
#include "win/uiscript.h"

namespace {

// Builds an argv as main would get it, with the program name in slot 0. args is taken by value
// because the parser wants writable char pointers; they are collected after the insert, which
// moves the strings, and stay good until the call returns. The array has no closing null, so argc
// alone bounds it.
bool Parse(std::vector<std::string> args, mfpfax::FaxCommand* c, std::string* error) {
  args.insert(args.begin(), "mfp-sendfax");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return mfpfax::ParseFaxCommand(int(argv.size()), argv.data(), c, error);
}

TEST(FaxCommand, DestinationsCoverAndSender) {
  mfpfax::FaxCommand c;
  std::string error;
  // Covers both spellings of an option value, as its own word ("-d", "5550123") and attached
  // ("-dAnn Lee@..."), with two files after the options.
  ASSERT_TRUE(Parse({"-d", "5550123", "-dAnn Lee@+44 20 7946 0958", "-d", "a@b@0301", "-c", "on", "-r", "Offer", "-f",
                     "Sam", "--from-phone", "0300 1", "-h", "Office Fax", "-o", "resolution=200", "-P", "2-", "-j", "3",
                     "a.txt", "b.png"},
                    &c, &error))
      << error;
  ASSERT_EQ(c.destinations.size(), 3u);
  EXPECT_EQ(c.destinations[0].name, "5550123");  // no name: the number
  EXPECT_EQ(c.destinations[0].number, "5550123");
  EXPECT_EQ(c.destinations[1].name, "Ann Lee");
  EXPECT_EQ(c.destinations[1].number, "+44 20 7946 0958");
  EXPECT_EQ(c.destinations[2].name, "a@b");  // the last @ parts them
  EXPECT_EQ(c.destinations[2].number, "0301");
  EXPECT_EQ(c.cover, 1);
  EXPECT_EQ(c.subject, "Offer");
  EXPECT_EQ(c.sender.name, "Sam");
  EXPECT_EQ(c.sender.phone, "0300 1");
  EXPECT_EQ(c.printer, "Office Fax");
  EXPECT_EQ(c.pages, "2-");
  EXPECT_EQ(c.threads, 3);
  EXPECT_EQ(c.files, (std::vector<std::string>{"a.txt", "b.png"}));

  mfpfax::FaxCommand plain;
  ASSERT_TRUE(Parse({"-d", "1", "-n", "--test-page"}, &plain, &error)) << error;
  EXPECT_EQ(plain.cover, 0);
  EXPECT_TRUE(plain.testPage);
  // Without -c or -n the cover stays -1, which keeps "not said" apart from the 0 that -n gives and
  // the 1 of "-c on".
  mfpfax::FaxCommand asStored;
  ASSERT_TRUE(Parse({"-d", "1", "x.txt"}, &asStored, &error));
  EXPECT_EQ(asStored.cover, -1);
}

TEST(FaxCommand, BadCommandLinesAreRefusedWithTheReason) {
  std::vector<std::string> fiftyOne;
  // Adds 51 pairs of -d and a number, 1000 to 1050, which is one destination over the limit of 50.
  for (int i = 0; i < 51; ++i) fiftyOne.insert(fiftyOne.end(), {"-d", std::to_string(1000 + i)});
  fiftyOne.push_back("x.txt");
  const struct {
    std::vector<std::string> args;
    // A piece of the expected error text, or null when the command line must be accepted. The long
    // number in the table has 33 digits, one over the 32 allowed.
    const char* says;
  } cases[] = {
      {{"x.txt"}, "a destination is needed"},
      {{"-d", "1"}, "a file to send"},
      {{"-d", "1", "--test-page", "x.txt"}, "--test-page sends no files"},
      {{"-d", "Ann@", "x.txt"}, "needs a fax number"},
      {{"-d", "123456789012345678901234567890123", "x.txt"}, "more than 32 characters"},
      {{"-d", "Ann\tLee@1", "x.txt"}, "control character"},
      // The sheet drops what it does not dial: such a number is refused.
      {{"-d", "Ann@0301x", "x.txt"}, "holds 'x'"},
      {{"-d", "(030) 555-12", "x.txt"}, "holds '('"},
      {{"-d", "030,555", "x.txt"}, "holds ','"},
      {{"-d", "+44 20 *31# P5", "x.txt"}, nullptr},
      {{"-d", "\xe2\x82\xac@1", "x.txt"}, nullptr},  // the euro sign is Windows-1252
      {{"-d", "\xe4\xb8\xad@1", "x.txt"}, "not Windows-1252"},
      {fiftyOne, "at most 50 destinations"},
      {{"-d", "1", "-c", "maybe", "x.txt"}, "-c takes on or off"},
      {{"-d", "1", "-j", "0", "x.txt"}, "1 to 256"},
      {{"-d", "1", "-P", "3-1", "x.txt"}, "a page list"},
      {{"-d", "1", "-x", "x.txt"}, "unknown option -x"},
      {{"-d", "1", "--from-office", "A", "x.txt"}, "unknown option --from-office"},
      {{"-d"}, "-d needs a value"},
  };
  for (const auto& c : cases) {
    mfpfax::FaxCommand command;
    std::string error;
    const bool parsed = Parse(c.args, &command, &error);
    if (!c.says) {
      EXPECT_TRUE(parsed) << error;
      continue;
    }
    EXPECT_FALSE(parsed) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(FaxCommand, TheSheetScriptTypesInEveryDestinationAndParses) {
  // The script builder gets destinations directly, so "+1 (555) 0123" passes here although the
  // command line refuses a parenthesis. Quotes and backslashes gain a backslash, and "click 1"
  // comes once, after the last destination.
  const std::string script =
      mfpfax::SheetScript({{"Ann \"the\" Lee", "0301"}, {"C:\\Back", "+1 (555) 0123"}});
  EXPECT_EQ(script,
            "dialog \"Destination Settings\"\n"
            "set 3806 \"Ann \\\"the\\\" Lee\"\nset 3808 \"0301\"\nclick 3802\n"
            "set 3806 \"C:\\\\Back\"\nset 3808 \"+1 (555) 0123\"\nclick 3802\n"
            "click 1\n");
  std::string error;
  // The exact text is not enough: the script reader itself must accept the escapes.
  EXPECT_NE(mfp::UiScript::Parse(script, &error), nullptr) << error;
}

}  // namespace
