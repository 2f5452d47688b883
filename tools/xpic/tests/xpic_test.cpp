// The model compiler refuses what its readers could not use, naming the
// line or the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xpi_model.h"

namespace {

// Checks the wording of the compiler's refusals, from a single unknown keyword up to string data
// that are too large as a whole. The helper turns a failed compilation into its message, and the
// tests compare that message with the expected one.
std::string Error(const std::string& text) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(xpic::CompileXpi(text, ".", &out, &error)) << text;
  return error;
}

TEST(XpicTest, BadDescriptionsAreRefused) {
  const std::string head = "model \"M\"\nlanguage 9\nstring 1 \"One\"\n";
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {head + "frobnicate 1\n", "line 4: unknown keyword frobnicate"},
      {head + "source bit=1 win=1\n", "line 4: missing name="},
      {head + "source bit=1 win=1 name=1 colour=2\n", "line 4: unknown key colour="},
      {head + "pjl-value name=1 pjl=1\n", "line 4: pjl-value before any pjl-option"},
      {head + "source bit=1 win=1 name=2\n", "source: no string 2"},
      {head + "source bit=0 win=1 name=1\n", "source bit 0 would end the list"},
      {head + "resolution name=1 win=300 x=300 y=300\ndefault-resolution 1\n", "default-resolution 1 out of range"},
      {head + "margin papers=1 resolution=0 left=1 top=1 right=1 bottom=1\n", "margin: resolution must be above 0"},
      {head + "string 2 \"" + std::string(128, 'x') + "\"\n", "string 2 longer than 127 characters"},
      {head + "papers 1 300\n", "line 4: bad paper number 300"},
      {head + "halftone 2 1 2 3\n", "line 4: halftone needs width x width values"},
      {head + "logo-bitmap 4\n", "no picture 4"},
      {"model \"M\"\nstring 1 \"x\"\n", "line 2: string before any language"},
      {"model \"" + std::string(40, 'M') + "\"\n", "model name missing or longer than 31 characters"},
      {head + "string 3 \"open\n", "line 4: unclosed quote"},
  };
  // The comparison is of the whole message, so a change of wording in the parser or the checker
  // has to be repeated in the table.
  for (const Case& c : cases) EXPECT_EQ(Error(c.text), c.error) << c.text;
}

TEST(XpicTest, StringTablesStayWithinTheirOffsets) {
  std::string text = "model \"M\"\nlanguage 9\n";
  // The ids run from 1 to 300 without a repeat, since a string given twice would be refused
  // earlier and for another reason.
  for (int i = 1; i <= 300; ++i) text += "string " + std::to_string(i) + " \"" + std::string(120, 's') + "\"\n";
  EXPECT_EQ(Error(text), "the string data exceed 32 KB");
}

}  // namespace
