// The records' text form shows every byte: changing any byte of a record
// changes its text, and only its own line; each build's record has its own
// view, chosen by the record's size.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "record_text.h"

namespace {

using mfpprinter::RecordView;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A record of the view's size with no zero byte, so that no text field
// ends early.
std::vector<BYTE> Patterned(const RecordView& view) {
  std::vector<BYTE> bytes(view.size);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = BYTE(0x21 + i % 90);
  return bytes;
}

class RecordTextTest : public testing::TestWithParam<const RecordView* (*)()> {};

const RecordView* Fax() { return &mfpprinter::FaxRecordView(); }
const RecordView* Printer() { return &mfpprinter::PrinterRecordView(); }

TEST_P(RecordTextTest, EveryByteShowsOnExactlyOneLine) {
  const RecordView& view = *GetParam()();
  const std::vector<BYTE> base = Patterned(view);
  const std::vector<std::string> before = Lines(mfpprinter::RecordText(view, base.data()));
  for (size_t i = 0; i < base.size(); ++i) {
    std::vector<BYTE> changed = base;
    changed[i] ^= 0x41;
    const std::vector<std::string> after = Lines(mfpprinter::RecordText(view, changed.data()));
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (size_t l = 0; l < after.size(); ++l) differing += after[l] != before[l];
    ASSERT_EQ(differing, 1) << view.build << " byte " << i;
  }
}

TEST_P(RecordTextTest, TextsAreQuotedWithEscapesAndNumbersReadByName) {
  const RecordView& view = *GetParam()();
  std::vector<BYTE> r(view.size, 0);
  std::memcpy(r.data(), "A\"b\\c\0d\x01", 8);
  const auto resolution = mfpprinter::FindField(view, "gui_info.sResolution");
  ASSERT_NE(resolution, nullptr);
  r[resolution->at] = 0xFE;
  r[resolution->at + 1] = 0xFF;
  const std::string text = mfpprinter::RecordText(r.data(), r.size());
  EXPECT_NE(text.find("dmDeviceName = \"A\\\"b\\\\c\\0d\\x01\"\n"), std::string::npos) << text.substr(0, 80);
  EXPECT_NE(text.find("gui_info.sResolution = -2\n"), std::string::npos);
  EXPECT_NE(text.find("bOEMArea = zero\n"), std::string::npos);
  EXPECT_EQ(mfpprinter::FieldNumber(view, r.data(), "gui_info.sResolution"), -2);
  EXPECT_EQ(mfpprinter::FieldText(view, r.data(), "dmDeviceName"), std::string("A\"b\\c"));
  EXPECT_FALSE(mfpprinter::FieldNumber(view, r.data(), "no such field").has_value());
  EXPECT_FALSE(mfpprinter::FieldNumber(view, r.data(), "dmDeviceName").has_value());
}

INSTANTIATE_TEST_SUITE_P(Builds, RecordTextTest, testing::Values(&Fax, &Printer),
                         [](const auto& info) { return std::string(info.param()->build); });

TEST(RecordViewTest, EachBuildsRecordSizeHasItsViewAndNoOtherSizeHasOne) {
  EXPECT_EQ(mfpprinter::RecordViewOfSize(2469), Fax());
  EXPECT_EQ(mfpprinter::RecordViewOfSize(2399), Printer());
  EXPECT_EQ(mfpprinter::RecordViewOfSize(148), nullptr);
  EXPECT_EQ(mfpprinter::RecordText(nullptr, 100), "");
  // The printer build keeps media as indexes only.
  EXPECT_NE(mfpprinter::FindField(*Fax(), "cMediaType"), nullptr);
  EXPECT_EQ(mfpprinter::FindField(*Printer(), "cMediaType"), nullptr);
  EXPECT_NE(mfpprinter::FindField(*Printer(), "sMediaTypeIndex"), nullptr);
}

}  // namespace
