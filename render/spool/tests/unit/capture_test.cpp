// The name of the metafile's copy that MetCapture asks for: the value
// itself, or one integer conversion of the job number and nothing else.
#include <gtest/gtest.h>

#include "metafile_capture.h"

namespace spoolrender {
namespace {

TEST(CaptureTargetTest, OneIntegerConversionOfTheJobNumberOrNone) {
  const char* const cases[][2] = {
      {"C:\\CAPTURE\\last.met", "C:\\CAPTURE\\last.met"},
      {"C:\\CAPTURE\\job%u.met", "C:\\CAPTURE\\job42.met"},
      {"C:\\CAPTURE\\job%04lu.met", "C:\\CAPTURE\\job0042.met"},
      {"C:\\job%d", "C:\\job42"},
      {"C:\\job%x", "C:\\job2a"},
      {"C:\\job%5X", "C:\\job   2A"},
      {"", ""},
      {"C:\\job%s", ""},        // a string conversion
      {"C:\\job%n", ""},        // a write through an argument
      {"C:\\job%u%u", ""},      // two conversions
      {"C:\\job%%", ""},        // any other percent
      {"C:\\job%", ""},         // a percent at the end
      {"C:\\job%123u", ""},     // a width beyond two digits
      {"C:\\job%.3u", ""},      // a precision
  };
  for (const auto& c : cases) EXPECT_EQ(CaptureTarget(c[0], 42), c[1]) << c[0];
}

TEST(CaptureTargetTest, ANameThatDoesNotFitAPathIsRefused) {
  const std::string fits(MAX_PATH - 1, 'a'), long_(MAX_PATH, 'a');
  EXPECT_EQ(CaptureTarget(fits, 1), fits);
  EXPECT_EQ(CaptureTarget(long_, 1), "");
  // The number makes it too long.
  EXPECT_EQ(CaptureTarget(std::string(MAX_PATH - 3, 'a') + "%u", 1234), "");
  EXPECT_EQ(CaptureTarget(std::string(MAX_PATH - 3, 'a') + "%u", 1), std::string(MAX_PATH - 3, 'a') + "1");
}

}  // namespace
}  // namespace spoolrender
