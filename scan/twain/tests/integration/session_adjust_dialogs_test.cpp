// The adjustment dialogs of the manual settings dialog through the source
// manager, played by UI scripts: what OK leaves in the state file and in
// the scan, what Cancel restores, and the refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "image_files.h"

namespace {

using mfp::twain::TakeMessageBoxes;

constexpr size_t kColorBlock = 0, kGrayBlock = 1024, kBlackWhiteBlock = 2048, kHueRecords = 3072, kValues = 3114;

class AdjustDialogs : public mfp::test::DialogSession {
 protected:
  // The settings dialog in manual mode with scan type `type`, a prescan
  // made, then the statements given.
  static std::string Manual(const char* type, const std::string& then) {
    return std::string("dialog 710\nclick 715\ndialog 730\nselect 712 \"") + type +
           "\"\nselect 713 \"150 dpi\"\ndialog 700\nclick 708\ndialog 730\n" + then;
  }
  std::string StateFile() { return mfp::test::ReadFileBytes(Temp("KM2250.MAP")); }
  // Table `t` of the block at `block` in the state file.
  std::vector<int> Table(const std::string& state, size_t block, int t) {
    std::vector<int> out;
    if (state.size() < block + 256 * (t + 1)) return out;
    for (int i = 0; i < 256; ++i) out.push_back(static_cast<uint8_t>(state[block + 256 * t + i]));
    return out;
  }
  static int Value(const std::string& state, size_t at) {
    const auto* b = reinterpret_cast<const uint8_t*>(state.data() + kValues + at);
    return static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  void Run() {
    ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
    EXPECT_EQ(script_->Error(), "");
    ASSERT_EQ(dsm_.Notifications().size(), 1u);
  }
  // The scan Scan announced, as a file, decoded.
  mfp::test::Pnm ScannedImage() {
    mfp::test::Pnm image;
    EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_XFERREADY);
    const std::string tiff = root_ + "/scan.tif";
    EXPECT_EQ(dsm_.SetupFileTransfer(tiff, TWFF_TIFF), TWRC_SUCCESS);
    EXPECT_EQ(dsm_.FileTransfer(), TWRC_XFERDONE);
    EXPECT_TRUE(mfp::test::DecodeWithNetpbm("tifftopnm", tiff, image));
    TW_PENDINGXFERS pending{};
    EXPECT_EQ(dsm_.EndTransfer(pending), TWRC_SUCCESS);
    return image;
  }
  // The first sample of `image` (kind 3 colour, 2 gray) that is not the
  // simulator's through the channel's table, or "".
  static std::string CompareThrough(const mfp::test::Pnm& image, int kind, const std::vector<int> tables[3]) {
    const int channels = kind == 3 ? 3 : 1;
    for (int y = 0; y < image.height; y += 7)
      for (int x = 0; x < image.width; x += 3)
        for (int c = 0; c < channels; ++c) {
          const int raw = mfp::test::ExpectedSample(kind, x, y, c);
          const int want = tables[c][raw];
          if (image.At(x, y, c) != want)
            return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c) + ": " +
                   std::to_string(image.At(x, y, c)) + " not " + std::to_string(want);
        }
    return "";
  }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& b : TakeMessageBoxes()) texts.push_back(b.text);
    return texts;
  }
};

// The brightness/contrast table: (x - 128) k + 1.92 B + 128, truncated and
// clamped, k = (3C + 100) / 100 for C >= 0.
int BrightContrast(int x, int brightness, int contrast) {
  const double k = (3 * contrast + 100) * static_cast<double>(0.01f);
  const double v = std::trunc((x - 128) * k + brightness * static_cast<double>(1.92f) + 128);
  return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

TEST_F(AdjustDialogs, BrightnessAndContrastGoIntoTheTablesTheStateFileAndTheScan) {
  Script(Manual("Gray",
                "click 753\n"
                "dialog 850\n"
                "expect-text 853 \"0\"\n"
                "set 853 \"150\"\n"  // refused: back to the stored value clamped
                "expect-text 853 \"100\"\n"
                "key 854 end\n"
                "expect-text 855 \"100\"\n"
                "click 761\n"  // Default: both 0
                "expect-text 853 \"0\"\n"
                "expect-text 855 \"0\"\n"
                "set 853 \"10\"\n"
                "key 854 pagedown\n"
                "key 854 right\n"
                "expect-text 855 \"11\"\n"
                "picture \"brightness.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 753\n"
                "dialog 850\n"
                "expect-text 853 \"10\"\n"
                "key 852 home\n"
                "key 854 home\n"
                "expect-text 853 \"-100\"\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 718\n"));
  Run();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Illegal Number [-100, 100]"});
  const std::string state = StateFile();
  ASSERT_GE(state.size(), kValues + 8);
  EXPECT_EQ(Value(state, 0), 10);
  EXPECT_EQ(Value(state, 4), 11);
  std::vector<int> expected;
  for (int x = 0; x < 256; ++x) expected.push_back(BrightContrast(x, 10, 11));
  EXPECT_EQ(Table(state, kGrayBlock, 0), expected);
  const std::vector<int> tables[3] = {expected, expected, expected};
  EXPECT_EQ(CompareThrough(ScannedImage(), 2, tables), "");
  EndSession();
}

TEST_F(AdjustDialogs, BlackAndWhiteScansHaveNoContrast) {
  Script(Manual("B/W",
                "picture \"manual.png\"\n"
                "click 753\n"
                "dialog 850\n"
                "expect-disabled 854\n"
                "expect-disabled 855\n"
                "set 853 \"10\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 2\n"));
  // A state file damaged after the source read it: OK writes it whole again.
  {
    std::ofstream damaged(Temp("KM2250.MAP"), std::ios::binary | std::ios::trunc);
    damaged << "not a state file";
  }
  Run();
  const std::string state = StateFile();
  EXPECT_EQ(state.size(), 3114u + 920u);
  EXPECT_EQ(Value(state, 0), 10);
  // The offset of black and white is a quarter of the others': 4.8.
  const std::vector<int> table = Table(state, kBlackWhiteBlock, 0);
  ASSERT_EQ(table.size(), 256u);
  for (int x : {0, 100, 250, 251, 255}) EXPECT_EQ(table[x], std::min(x + 4, 255)) << x;
  EndSession();
}

TEST_F(AdjustDialogs, SharpnessStepsByOneAndOnlyOkKeepsIt) {
  Script(Manual("Gray",
                "click 754\n"
                "dialog 860\n"
                "key 861 pagedown\n"
                "expect-text 862 \"1\"\n"
                "key 861 end\n"
                "expect-text 862 \"3\"\n"
                "set 862 \"x\"\n"  // a beep: the text cut to "0"
                "expect-text 862 \"0\"\n"
                "key 861 pagedown\n"
                "key 861 pagedown\n"
                "picture \"sharp.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 754\n"
                "dialog 860\n"
                "expect-text 862 \"2\"\n"
                "key 861 home\n"
                "expect-text 862 \"-2\"\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 2\n"));
  Run();
  EXPECT_EQ(Profile("Sharp"), "2");
  EXPECT_TRUE(BoxTexts().empty());
  EndSession();
}

TEST_F(AdjustDialogs, ColourBalanceOfTheHighlightsAndCancelAfterDefault) {
  Script(Manual("True Color",
                "click 757\n"
                "dialog 900\n"
                "expect-checked 901\n"
                "click 903\n"
                "set 905 \"100\"\n"
                "click 901\n"  // shadows: their own values, the highlights kept
                "expect-text 905 \"0\"\n"
                "click 903\n"
                "expect-text 905 \"100\"\n"
                "picture \"balance.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 757\n"
                "dialog 900\n"
                "expect-checked 903\n"  // the tone shown last
                "click 761\n"
                "expect-checked 901\n"
                "expect-text 905 \"0\"\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 718\n"));
  Run();
  const std::string state = StateFile();
  // Red's input white is 1: every red entry above 0 is 255; green and blue
  // stay, and the fourth table is the third's copy.
  std::vector<int> red(256, 255), identity(256);
  red[0] = 0;
  for (int i = 0; i < 256; ++i) identity[i] = i;
  EXPECT_EQ(Table(state, kColorBlock, 0), red);
  EXPECT_EQ(Table(state, kColorBlock, 1), identity);
  EXPECT_EQ(Table(state, kColorBlock, 2), identity);
  EXPECT_EQ(Table(state, kColorBlock, 3), identity);
  EXPECT_EQ(Value(state, 8), 2);  // the tone shown
  const std::vector<int> tables[3] = {red, identity, identity};
  EXPECT_EQ(CompareThrough(ScannedImage(), 3, tables), "");
  EndSession();
}

TEST_F(AdjustDialogs, HueAndSaturationAreStoredAsWordsAndCancelReadsThemBack) {
  Script(Manual("True Color",
                "click 758\n"
                "dialog 910\n"
                "set 912 \"-60\"\n"
                "set 914 \"-1\"\n"
                "picture \"huesat.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 758\n"
                "dialog 910\n"
                "expect-text 912 \"-60\"\n"
                "set 912 \"200\"\n"
                "expect-text 912 \"180\"\n"
                "key 915 end\n"
                "expect-text 916 \"100\"\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 758\n"
                "dialog 910\n"
                "expect-text 912 \"-60\"\n"
                "expect-text 916 \"0\"\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 2\n"));
  Run();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Illegal Number [-180, 180]"});
  const std::string state = StateFile();
  ASSERT_GE(state.size(), kHueRecords + 6);
  const auto word = [&](size_t at) {
    return static_cast<uint8_t>(state[at]) | static_cast<uint8_t>(state[at + 1]) << 8;
  };
  EXPECT_EQ(word(kHueRecords), 16324);      // hue -60
  EXPECT_EQ(word(kHueRecords + 2), 16383);  // saturation -1
  EXPECT_EQ(word(kHueRecords + 4), 0);
  EndSession();
}

TEST_F(AdjustDialogs, CurvesHandlesDraggedAlongTheTopAndCancelAfterDefault) {
  // The graph is control 873 less a pixel on each side; the last handle
  // sits at its top right corner. Dragged left along the top edge it makes
  // every entry from its place on 255.
  Script(Manual("Gray",
                "click 755\n"
                "dialog 870\n"
                "click 882\n"  // straight segments
                "drag 873 152 3 60 3\n"
                "picture \"curves.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 755\n"
                "dialog 870\n"
                "click 761\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 718\n"));
  Run();
  const std::string state = StateFile();
  const std::vector<int> table = Table(state, kGrayBlock, 0);
  ASSERT_EQ(table.size(), 256u);
  // The handle stops 6 pixels right of its neighbour's square: about 4/5
  // of the way.
  const int from = static_cast<int>(std::find(table.begin(), table.end(), 255) - table.begin());
  EXPECT_GT(from, 190);
  EXPECT_LT(from, 230);
  for (int i = from; i < 256; ++i) EXPECT_EQ(table[i], 255) << i;
  EXPECT_NEAR(table[64], 64, 3);
  EXPECT_NEAR(table[128], 128, 3);
  EXPECT_EQ(Value(state, 280), 1);  // the straight kind stayed
  const std::vector<int> tables[3] = {table, table, table};
  EXPECT_EQ(CompareThrough(ScannedImage(), 2, tables), "");
  EndSession();
}

TEST_F(AdjustDialogs, AGammaCurveOfTheRedSlotBrightensRedOnly) {
  Script(Manual("True Color",
                "click 755\n"
                "dialog 870\n"
                "expect-item 872 1 \"Red\"\n"
                "click 883\n"  // the gamma kind: its percent shown
                "select 872 \"Red\"\n"
                "set 876 \"150\"\n"  // refused: the stored percent clamped
                "expect-text 876 \"100\"\n"
                "move 873 40 60\n"
                "picture \"curves-gamma.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 2\n"));
  Run();
  const std::string state = StateFile();
  const std::vector<int> red = Table(state, kColorBlock, 0), green = Table(state, kColorBlock, 1);
  ASSERT_EQ(red.size(), 256u);
  ASSERT_EQ(green.size(), 256u);
  EXPECT_GT(red[32], 150) << "gamma 0.1 lifts the dark end";
  EXPECT_EQ(red[255], 255);
  for (int i : {0, 64, 128, 192, 255}) EXPECT_NEAR(green[i], i, 3) << i;
  EXPECT_EQ(Value(state, 280), 3);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Illegal Number [-100, 100]"});
  EndSession();
}

TEST_F(AdjustDialogs, LevelsWaitForPartlyTypedValuesAndMapTheRange) {
  Script(Manual("Gray",
                "click 756\n"
                "dialog 890\n"
                "expect-text 894 \"1.00\"\n"
                "set 893 \"5\"\n"
                "set 895 \"9\"\n"   // below 13 with one digit: it waits
                "set 897 \"3\"\n"   // another field: 9 is checked and refused
                "expect-text 895 \"13\"\n"
                "set 895 \"110\"\n"
                "set 893 \"100\"\n"
                "set 897 \"0\"\n"
                "set 894 \"0.5\"\n"
                "set 894 \"1\"\n"
                "picture \"levels.png\"\n"
                "click OK\n"
                "dialog 730\n"
                "click 756\n"
                "dialog 890\n"
                "expect-text 893 \"100\"\n"
                "set 893 \"0\"\n"
                "click CANCEL\n"
                "dialog 730\n"
                "click 718\n"));
  Run();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Illegal Number [13, 255]"});
  const std::vector<int> table = Table(StateFile(), kGrayBlock, 0);
  ASSERT_EQ(table.size(), 256u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(table[i], 0) << i;
  for (int i = 110; i < 256; ++i) EXPECT_EQ(table[i], 255) << i;
  for (int i = 101; i < 110; ++i) {
    EXPECT_GT(table[i], table[i - 1]) << i;
    EXPECT_NEAR(table[i] - table[i - 1], 25.5, 1) << i;
  }
  const std::vector<int> tables[3] = {table, table, table};
  EXPECT_EQ(CompareThrough(ScannedImage(), 2, tables), "");
  EndSession();
}

}  // namespace
