// The printer build's output-module job data: the 918-byte binary form of
// the image-language sample model, the text form of a variant that asks
// for it, the sizes at the capacity edge and the 918 -> 919 rule.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "printer_job_support.h"
#include "ui16/ocm_data.h"
#include "ui16/ocm_job_text.h"
#include "ui16/printer_folder.h"
#include "ui16/quillon_section.h"
#include "win/errors.h"

namespace {

using prnjob::LoadedModel;

// Each test takes a record from a sample printer, changes some settings and lets Build run
// devmode2ocmdata on it with a chosen capacity. The image-language model yields a fixed binary
// record that is read by offset through At. The variant set up by InstallTextVariant yields
// name=value strings that Entries splits up. The size is passed in as the capacity and comes back
// as the size needed, so the tests look at answer, size and bytes together, above all where the
// capacity is just enough or just short.
class OcmJobTextTest : public prnjob::PrinterJobRoot {
 protected:
  // The data of `record` with capacity `capacity`: answer, size and bytes.
  struct Data {
    // Stays -1 when the model could not be loaded and no call was made; the call itself answers 1
    // for data written and 0 for too little room.
    int answer = -1;
    DWORD size = 0;
    std::vector<char> bytes;
  };
  Data Build(const QLDEVMODE& record, DWORD capacity, const char* docName = nullptr) {
    Data d;
    LoadedModel m(record.gui.gui_info.tcXPIName);
    EXPECT_NE(m.info, nullptr);
    if (m.info == nullptr) return d;
    // One byte more than the capacity is allocated and keeps its fill value 0x55 unless the call
    // writes too far. It is cut off again before the data is handed back.
    d.bytes.assign(capacity + 1, '\x55');
    d.size = capacity;
    d.answer = devmode2ocmdata(d.bytes.data(), &d.size, docName, record.dm.dmDeviceName, &record, m.info, m.file);
    EXPECT_EQ(d.bytes[capacity], '\x55') << "written past the capacity";
    d.bytes.resize(capacity);
    return d;
  }
  // The entries of a text form, up to the empty one.
  static std::vector<std::string> Entries(const Data& d) {
    std::vector<std::string> out;
    // Each entry ends with a zero byte and an empty entry closes the list, so "a", "b" and the end
    // take 2 + 2 + 1 bytes. Bytes behind the empty entry are not looked at.
    for (size_t at = 0; at < d.bytes.size() && d.bytes[at] != '\0';) {
      out.emplace_back(d.bytes.data() + at);
      at += out.back().size() + 1;
    }
    return out;
  }
  // A variant of the image-language model that asks for the text form and
  // has colour options of every class; each of `pads` adds an option row
  // whose value is that many characters long.
  void InstallTextVariant(const std::vector<int>& pads = {}) {
    std::string padRows;
    for (size_t i = 0; i < pads.size(); ++i) {
      // Each row takes two ids, one for the option and one for its value: row 0 has 900 and 901,
      // row 1 has 902 and 903. Rows therefore never share a string. A row of n characters adds the
      // entry PADi=ppp, n + 6 bytes with its zero byte.
      const int id = 900 + 2 * int(i);
      padRows += "pjl-option name=701 pjl=" + std::to_string(id) + " option=0\npjl-value name=702 pjl=" +
                 std::to_string(id + 1) + "\npjl-string " + std::to_string(id) + " \"PAD" + std::to_string(i) +
                 "\"\npjl-string " + std::to_string(id + 1) + " \"" + std::string(size_t(pads[i]), 'p') + "\"\n";
    }
    // Colour values name their text through the ocm number, which is the id of a pjl-string: value
    // 812 has ocm 41 and so puts out TRUE. The name numbers refer to the string rows instead.
    InstallVariant("verantoc8800.xpt", padRows +
                   "gui-features 0x8\n"
                   "color-option text name=801\ncolor-value name=811 ocm=40\ncolor-value name=814 ocm=43\n"
                   "color-option text name=802\ncolor-value name=812 ocm=41\ncolor-value name=813 ocm=42\n"
                   "color-option text name=803\ncolor-value name=811 ocm=40\ncolor-value name=814 ocm=43\n"
                   "color-option image name=804\ncolor-value name=811 ocm=40\n"
                   "color-option general name=805\ncolor-value name=811 ocm=40\ncolor-value name=814 ocm=43\n"
                   "sid-destination 50\nnative-destinations 0x1\n"
                   "pjl-option name=701 pjl=51 option=0\npjl-value name=702 pjl=52\npjl-value name=703 pjl=53\n"
                   "pjl-string 1 \"1\"\npjl-string 2 \"2\"\n"
                   "pjl-string 40 \"PERCEPTUAL\"\npjl-string 41 \"TRUE\"\npjl-string 42 \"FALSE\"\n"
                   "pjl-string 43 \"VIVID\"\npjl-string 50 \"OUTPUT\"\npjl-string 51 \"TONER\"\n"
                   "pjl-string 52 \"NORMAL\"\npjl-string 53 \"SAVE\"\npjl-string 60 \"TOP\"",
                   "string 50 \"Output\"\nstring 701 \"Toner\"\nstring 702 \"Normal\"\nstring 703 \"Save\"\n"
                   "string 801 \"Intent\"\nstring 802 \"Black\"\nstring 803 \"Correction\"\n"
                   "string 804 \"Black\"\nstring 805 \"General\"\n"
                   "string 811 \"Perceptual\"\nstring 812 \"Yes\"\nstring 813 \"No\"\nstring 814 \"Vivid\"");
  }
};

template <class T>
T At(const std::vector<char>& bytes, size_t offset) {
  T v;
  // Copied byte by byte because fields need not be aligned: the 32-bit flags begin at 906, which
  // is not a multiple of 4.
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

TEST_F(OcmJobTextTest, TheImageModelGetsTheBinaryRecord) {
  QLDEVMODE r = Defaults(prnjob::kImagePrinter);
  r.gui.gui_info.sResolution = 1;
  r.gui.gui_info.sScreening = 1;
  r.gui.sContrast = -7;
  r.gui.sBrightness = 12;
  r.gui.gui_info.dwOCMFlags = 0x80000001;
  r.gui.gui_info.sOCMData1 = 1;
  r.gui.gui_info.sOCMData4 = -4;
  // The capacity is far larger than the record, so the zero check at the end also shows that the
  // 0x55 fill is cleared up to the capacity.
  const Data d = Build(r, 4122);
  ASSERT_EQ(d.answer, 1);
  EXPECT_EQ(d.size, 918u);
  EXPECT_STREQ(d.bytes.data(), "VERANTO C8800");
  EXPECT_STREQ(d.bytes.data() + 32, r.gui.gui_info.tcXPIName);
  EXPECT_EQ(At<uint32_t>(d.bytes, 232), 0x4000u);        // the model's default colour format (four inks)
  EXPECT_EQ(At<int16_t>(d.bytes, 236), 2);               // screening row 1's value
  EXPECT_EQ(At<int16_t>(d.bytes, 494), coretest::Packed(r.gui.gui_info.sProfile));
  // Both directions of resolution row 1.
  EXPECT_EQ(At<int16_t>(d.bytes, 898), 600);
  EXPECT_EQ(At<int16_t>(d.bytes, 900), 600);
  EXPECT_EQ(At<int16_t>(d.bytes, 902), -7);
  EXPECT_EQ(At<int16_t>(d.bytes, 904), 12);
  EXPECT_EQ(At<uint32_t>(d.bytes, 906), 0x80000001u);
  EXPECT_EQ(At<int16_t>(d.bytes, 910), 1);
  // Four 16-bit values run from 910, so the fourth is at 910 + 3 * 2 = 916 and ends the record at
  // 918.
  EXPECT_EQ(At<int16_t>(d.bytes, 916), -4);
  // Nothing behind the record.
  for (size_t i = 918; i < d.bytes.size(); ++i) ASSERT_EQ(d.bytes[i], 0) << i;
}

TEST_F(OcmJobTextTest, BinaryRecordSizesAndIndexesPastTheirTables) {
  QLDEVMODE r = Defaults(prnjob::kImagePrinter);
  // One byte too few is refused, but the size still comes back as 918, which is what a caller has
  // to allocate; exactly 918 is enough.
  const Data small = Build(r, 917);
  EXPECT_EQ(small.answer, 0);
  EXPECT_EQ(small.size, 918u);
  const Data exact = Build(r, 918);
  EXPECT_EQ(exact.answer, 1);
  EXPECT_EQ(exact.size, 918u);
  // Indexes behind and before their tables must put 0 into the record instead of reading a
  // neighbouring row.
  r.gui.gui_info.sResolution = 2;
  r.gui.gui_info.sScreening = -1;
  const Data past = Build(r, 918);
  ASSERT_EQ(past.answer, 1);
  EXPECT_EQ(At<int16_t>(past.bytes, 236), 0);
  EXPECT_EQ(At<int16_t>(past.bytes, 898), 0);
}

TEST_F(OcmJobTextTest, ProfileAndScreenFilesAreNamedOnlyWhenChosen) {
  ASSERT_EQ(SetSettingsFileName(prnjob::kImagePrinter, "0000ABCD.QST"), DWORD(ERROR_SUCCESS));
  ASSERT_TRUE(SetProfile(prnjob::kImagePrinter, "C:\\COLOR\\office.icm"));
  ASSERT_TRUE(SetScreen(prnjob::kImagePrinter, "C:\\COLOR\\fine.ht"));
  struct Case {
    SHORT profile, screen;
    const char* profileName;
    const char* screenName;
  } cases[] = {{2, 1, "C:\\COLOR\\office.icm", "C:\\COLOR\\fine.ht"}, {1, 0, "", ""}, {0, 2, "", ""}};
  // Both files are set for the printer throughout, so an empty name comes from the choice alone:
  // only profile 2 and screen 1 name their file.
  for (const Case& c : cases) {
    QLDEVMODE r = Defaults(prnjob::kImagePrinter);
    r.gui.gui_info.sProfile = c.profile;
    r.gui.gui_info.sScreen = c.screen;
    const Data d = Build(r, 918);
    ASSERT_EQ(d.answer, 1);
    EXPECT_STREQ(d.bytes.data() + 496, c.profileName) << c.profile;
    EXPECT_STREQ(d.bytes.data() + 698, c.screenName) << c.screen;
  }
}

TEST_F(OcmJobTextTest, TheTextFormListsItsEntriesInOrder) {
  InstallTextVariant();
  ASSERT_EQ(SetSettingsFileName(prnjob::kVariantPrinter, "0000ABCE.QST"), DWORD(ERROR_SUCCESS));
  ASSERT_TRUE(SetProfile(prnjob::kVariantPrinter, "C:\\COLOR\\office.icm"));
  QLDEVMODE r = Defaults(prnjob::kVariantPrinter);
  GUI_INFO& g = r.gui.gui_info;
  // Each index picks a value row of its option: the second text option with index 1 takes ocm 42,
  // FALSE, and the third takes ocm 43, VIVID.
  g.sTextOption[0] = 0;
  g.sTextOption[1] = 1;
  g.sTextOption[2] = 1;
  g.sImageOption[0] = 0;
  g.sGeneralOption[0] = 1;
  g.sProfile = 2;
  g.sScreen = 0;
  g.sScreening = 1;
  // This is a string id, not an index. Text 60 is TOP, and the key in front of it comes from
  // sid-destination 50, OUTPUT.
  g.sOutputOCMsid = 60;
  // Counts from 0, so 1 is the second value of the option, pjl 53, SAVE.
  g.sOCMValueIndex[0] = 1;
  r.gui.sContrast = -3;
  // Quotes and line breaks are taken out of the job name, as the expected entry shows.
  const Data d = Build(r, 4096, "Quarterly \"report\"\r\n");
  ASSERT_EQ(d.answer, 1);
  const std::vector<std::string> expected = {
      "modelName=VARIANT", std::string("xpiName=") + g.tcXPIName, "format=OCM_COLOR_CMYK4",
      "hts=FALSE", "errDiff=TRUE",
      "intentText=PERCEPTUAL", "preserveKText=FALSE", "correctionText2=VIVID",
      "intentImage=PERCEPTUAL", "correctionGeneral0=VIVID",
      "cmm=TRUE", "profile=C:\\COLOR\\office.icm", "dpi.x=300", "dpi.y=300", "contrast=-3", "brightness=0",
      "jobName=Quarterly report", "OUTPUT=TOP", "TONER=SAVE"};
  EXPECT_EQ(Entries(d), expected);
  // Starts at 1 for the empty entry that closes the list; each entry adds its text and its zero
  // byte.
  size_t total = 1;
  for (const std::string& e : expected) total += e.size() + 1;
  EXPECT_EQ(d.size, total);
}

TEST_F(OcmJobTextTest, TextFormRules) {
  InstallTextVariant();
  struct Case {
    const char* name;
    std::function<void(QLDEVMODE&)> change;
    const char* present;
    const char* absent;
  } cases[] = {
      {"screening 1 is a screen", [](QLDEVMODE& r) { r.gui.gui_info.sScreening = 0; }, "hts=TRUE", "errDiff=TRUE"},
      {"no colour management", [](QLDEVMODE& r) { r.gui.gui_info.sProfile = 1; }, "cmm=FALSE", "profile="},
      {"user value", [](QLDEVMODE& r) {
         // Negative indexes choose a user value, with -1 for place 0 and -2 for place 1.
         r.gui.gui_info.sOCMValueIndex[0] = -2;
         std::strcpy(r.gui.gui_info.cOCMUserValue[1], "DRAFT");
       }, "TONER=DRAFT", "TONER=NORMAL"},
      {"user value with a line break", [](QLDEVMODE& r) {
         // A user value that holds a line break drops the whole entry; not even its key is
         // written.
         r.gui.gui_info.sOCMValueIndex[0] = -1;
         std::strcpy(r.gui.gui_info.cOCMUserValue[0], "A\r\nB");
       }, "cmm=TRUE", "TONER="},
      {"colour format outside the table", [](QLDEVMODE& r) { r.gui.gui_info.dwColorFormat = 0x3; }, "format=", "format=OCM"},
  };
  for (const Case& c : cases) {
    QLDEVMODE r = Defaults(prnjob::kVariantPrinter);
    c.change(r);
    const std::vector<std::string> entries = Entries(Build(r, 4096));
    // Text that ends in '=' matches an entry with any value, even an empty one. Other text has to
    // be the whole entry.
    const auto has = [&](const char* prefix) {
      for (const std::string& e : entries)
        if (e.rfind(prefix, 0) == 0 && (e.size() == std::strlen(prefix) || prefix[std::strlen(prefix) - 1] == '=' ||
                                        e == prefix))
          return true;
      return false;
    };
    EXPECT_TRUE(has(c.present)) << c.name;
    EXPECT_FALSE(has(c.absent)) << c.name;
  }
}

TEST_F(OcmJobTextTest, TextFormSizesAtTheCapacityEdgeAnd918) {
  InstallTextVariant();
  const QLDEVMODE r = Defaults(prnjob::kVariantPrinter);
  const Data whole = Build(r, 4096);
  ASSERT_EQ(whole.answer, 1);
  // Sheet and end data carry no job name.
  for (const std::string& e : Entries(whole)) EXPECT_NE(e.rfind("jobName=", 0), 0u) << e;
  // The size answered is enough for a second call; the exact sum of the
  // entries is not (an entry needs 6 bytes of room beyond its own).
  const DWORD needed = whole.size;
  const Data exact = Build(r, needed + 4);
  EXPECT_EQ(exact.answer, 1);
  EXPECT_EQ(Entries(exact), Entries(whole));
  const Data small = Build(r, needed - 1);
  // Too little room gives 0 and a size that may be larger than the data itself. What counts is
  // that a second call with that size succeeds, which the last check tries.
  EXPECT_EQ(small.answer, 0);
  EXPECT_GE(small.size, needed);
  EXPECT_EQ(Build(r, small.size).answer, 1);
}

TEST_F(OcmJobTextTest, ATextOf918BytesIsReportedAs919) {
  InstallTextVariant({1, 1, 1, 1, 1, 1});
  // Measured with six rows of one character each, so what is missing to 918 can be made up by
  // lengthening values without adding entries.
  const int base = int(Build(Defaults(prnjob::kVariantPrinter), 4096).size);
  const int extra = 918 - base;
  ASSERT_GT(extra, 0);
  // Limits how long the values become; spread over six rows, none grows past 125 characters.
  ASSERT_LE(extra, 6 * 120);
  // The missing bytes are shared out evenly and the first row takes the rest. With 100 missing,
  // five rows get 17 characters and the first 17 + 4 = 21, together exactly 100 more than the six
  // before.
  std::vector<int> pads(6, 1 + extra / 6);
  pads[0] += extra % 6;
  InstallTextVariant(pads);
  const Data d = Build(Defaults(prnjob::kVariantPrinter), 4096);
  EXPECT_EQ(d.answer, 1);
  // The binary record is 918 bytes, so a text of that length reports one more and the size does
  // not equal the binary form's. The entries themselves still add up to 918.
  EXPECT_EQ(d.size, 919u);
  size_t sum = 1;
  for (const std::string& e : Entries(d)) sum += e.size() + 1;
  EXPECT_EQ(sum, 918u);
}

}  // namespace
