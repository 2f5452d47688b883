// The model compiler refuses what its readers could not use, naming the
// line or the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xpi_model.h"

namespace {

// Runs short model descriptions through the compiler and compares the exact reason it gives for
// refusing them. The helper both expects the failure and hands back its message, so a faulty
// description that compiles fails the test with its text printed. One test walks a table of faulty
// texts and then compiles a text whose paper numbers lie just outside the reserved range; the
// other exceeds the limit on the strings taken together.
std::string Error(const std::string& text) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(xpic::CompileXpi(text, ".", &out, &error)) << text;
  return error;
}

TEST(XpicTest, BadDescriptionsAreRefused) {
  const std::string head = "model \"M\"\nlanguage 9\nstring 1 \"One\"\n";
  // Reasons met while parsing carry a line number; those found in the finished model do not. In
  // the last case the image option owns only the third of three colour values, so value=1 is
  // refused although the shared table does have a row 1.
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
      // Model papers keep clear of the user size and the custom sizes.
      {head + "paper name=1 number=260 width=1 length=1 metric=0\n",
       "paper number 260 belongs to the custom sizes (256 to 288)"},
      {head + "paper name=1 number=256 width=1 length=1 metric=0\n",
       "paper number 256 belongs to the custom sizes (256 to 288)"},
      {head + "scaled-paper name=1 paper=288 target=9\n",
       "scaled-paper number 288 belongs to the custom sizes (256 to 288)"},
      // A selection's value counts from its option's first value.
      {head + "color-option text name=1\ncolor-value name=1 ocm=1\ncolor-value name=1 ocm=2\n"
              "color-option image name=1\ncolor-value name=1 ocm=3\n"
              "color-correction value=1 name=1\ncolor-selection type=image option=0 value=1\n",
       "color-selection value 1 out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(Error(c.text), c.error) << c.text;

  // 289 and 255 are the nearest numbers on either side of 256 to 288, and -1 shows that a negative
  // scaled paper number is accepted too.
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(xpic::CompileXpi(head + "paper name=1 number=289 width=1 length=1 metric=0\n"
                                      "paper name=1 number=255 width=1 length=1 metric=0\n"
                                      "scaled-paper name=1 paper=-1 target=9\n",
                               ".", &out, &error))
      << error;
}

// Each string has 120 characters, within the 127 allowed for one, but 300 of them make 36000, more
// than the 32768 of 32 KB, so it is the total that is refused.
TEST(XpicTest, StringTablesStayWithinTheirOffsets) {
  std::string text = "model \"M\"\nlanguage 9\n";
  for (int i = 1; i <= 300; ++i) text += "string " + std::to_string(i) + " \"" + std::string(120, 's') + "\"\n";
  EXPECT_EQ(Error(text), "the string data exceed 32 KB");
}

}  // namespace
