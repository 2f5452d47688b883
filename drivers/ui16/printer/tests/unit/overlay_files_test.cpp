// Overlay files: the description line of each page language's header form
// recognised, near misses refused (foreign model, 48 characters, a line cut
// by the end of the bytes read, numbers that do not fit), and the folder
// read from real files: short, damaged and far too large files, names that
// do not fit the settings record, folders named like overlays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "ui16/overlay_files.h"
#include "ui16/xpi_format.h"

namespace {

// Builds overlay files in memory and checks the two levels that read them: ParseOverlayProbe on a
// bounded run of bytes and ReadOverlayFiles on a folder. Line makes the description line, Overlay
// wraps it in one language's header and filler, and Parse picks the bytes a probe gets to see. The
// OverlayFolder fixture writes the same kind of bytes to disk and turns the returned list into
// sorted strings. Both levels are asked for kModel, so a line naming another model counts as
// foreign.
const char kModel[] = "VERANTOC8800.XPI";

// The four numbers are paper size, orientation, resolution and colour. The description runs to the
// terminator, so "Letterhead, blue" keeps its own comma and only the commas before it separate
// fields.
std::string Line(const std::string& description, const std::string& model = kModel) {
  return "," + model + ",9,1,600,2," + description;
}

// The bytes a file of language `pdl` holds around its description line.
std::vector<BYTE> Overlay(int pdl, const std::string& line, size_t tail = 300) {
  std::string head;
  switch (pdl) {
    case PDL_PCL6: head = ") HP-PCL XL;1;1;Comment "; break;
    case PDL_PCL5: head = "POL"; break;
    case PDL_POSTSCRIPT: head = "PS("; break;
    case PDL_IMAGE: {
      // The length counts the 8 header bytes, the line and its terminator. Line("Form") has 32
      // characters, which gives 8 + 32 + 1 = 41, stored low byte first as 29 00 00 00 in hex.
      const uint32_t length = uint32_t(8 + line.size() + 1);
      // The braces keep the three zero bytes; assigning a string literal would stop at the first
      // of them.
      head = {'\x41', '\0', '\0', '\0'};
      for (int i = 0; i < 4; ++i) head.push_back(char((length >> (8 * i)) & 0xFF));
      break;
    }
    case PDL_QUILLON: {
      std::vector<BYTE> bytes(tail, 'x');
      bytes.insert(bytes.end(), line.begin(), line.end());
      // The zeros terminate the line and fill its block to OVERLAY_PROBE_SIZE, so the line starts
      // exactly that far from the end, whatever `tail` is.
      bytes.resize(tail + OVERLAY_PROBE_SIZE, 0);
      return bytes;
    }
  }
  std::vector<BYTE> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), line.begin(), line.end());
  bytes.push_back(0);
  bytes.resize(bytes.size() + tail, 'z');
  return bytes;
}

bool Parse(const std::vector<BYTE>& bytes, int pdl, OVERLAYINFO* info) {
  const size_t n = bytes.size() < OVERLAY_PROBE_SIZE ? bytes.size() : OVERLAY_PROBE_SIZE;
  // Quillon keeps its line in a trailer, so its probe is the last n bytes; the other languages are
  // probed from the start.
  const BYTE* at = pdl == PDL_QUILLON ? bytes.data() + bytes.size() - n : bytes.data();
  return ParseOverlayProbe(at, n, pdl, kModel, info);
}

TEST(OverlayProbe, EachLanguageFindsItsLine) {
  for (int pdl : {PDL_PCL6, PDL_PCL5, PDL_POSTSCRIPT, PDL_IMAGE, PDL_QUILLON}) {
    SCOPED_TRACE(pdl);
    OVERLAYINFO info{};
    ASSERT_TRUE(Parse(Overlay(pdl, Line("Letterhead, blue")), pdl, &info));
    EXPECT_STREQ(info.tcDescription, "Letterhead, blue");
    EXPECT_EQ(info.sPaperSize, 9);
    EXPECT_EQ(info.sOrientation, 1);
    EXPECT_EQ(info.sResolution, 600);
    EXPECT_EQ(info.sColor, 2);
  }
}

TEST(OverlayProbe, NearMissesAreRefused) {
  const std::string longest(47, 'd');
  struct Case {
    const char* what;
    int pdl;
    std::vector<BYTE> bytes;
    bool listed;
  };
  std::vector<BYTE> otherClass = Overlay(PDL_PCL6, Line("Form"));
  // The replacement is as long as the "1;1;Comment " it covers, so the line stays at offset 24 and
  // only class and revision differ.
  std::memcpy(otherClass.data() + 12, "3;0;Comment ", 12);  // another class and revision
  std::vector<BYTE> pcl6Short = Overlay(PDL_PCL6, Line("Form"));
  std::memcpy(pcl6Short.data(), ") HP-PCL XX;", 12);
  std::vector<BYTE> notLabel = Overlay(PDL_IMAGE, Line("Form"));
  notLabel[2] = 1;  // subtype 1
  // Each refused row spoils a file that would otherwise be listed. The 47 and 48 character rows
  // fix the longest description; -9 is taken because it fits 16 signed bits, while 70000 does not.
  const Case cases[] = {
      {"another class and revision", PDL_PCL6, otherClass, true},
      {"47 characters", PDL_PCL5, Overlay(PDL_PCL5, Line(longest)), true},
      {"48 characters", PDL_PCL5, Overlay(PDL_PCL5, Line(longest + "d")), false},
      {"another model", PDL_POSTSCRIPT, Overlay(PDL_POSTSCRIPT, Line("Form", "VERANTOC7300.XPI")), false},
      {"a longer model name", PDL_POSTSCRIPT, Overlay(PDL_POSTSCRIPT, Line("Form", std::string(kModel) + "X")), false},
      {"no leading comma", PDL_PCL5, Overlay(PDL_PCL5, Line("Form").substr(1)), false},
      {"a number missing", PDL_PCL5, Overlay(PDL_PCL5, std::string(",") + kModel + ",9,1,600,Form"), false},
      {"a number beyond 16 bits", PDL_PCL5, Overlay(PDL_PCL5, std::string(",") + kModel + ",9,1,70000,2,Form"), false},
      {"a negative number", PDL_PCL5, Overlay(PDL_PCL5, std::string(",") + kModel + ",-9,1,600,2,Form"), true},
      {"the wrong header", PDL_PCL6, pcl6Short, false},
      {"another record type", PDL_IMAGE, notLabel, false},
      {"the header of another language", PDL_POSTSCRIPT, Overlay(PDL_PCL5, Line("Form")), false},
      {"a line past the bytes read", PDL_PCL5, Overlay(PDL_PCL5, Line(std::string(300, 'd')), 0), false},
      {"no terminator in a short file", PDL_PCL5,
       [] {
         // With no tail the terminator is the last byte; without it the description runs to the
         // end of the file.
         std::vector<BYTE> b = Overlay(PDL_PCL5, Line("Form"), 0);
         b.pop_back();
         return b;
       }(),
       false},
  };
  for (const Case& c : cases) {
    OVERLAYINFO info{};
    EXPECT_EQ(Parse(c.bytes, c.pdl, &info), c.listed) << c.what;
  }
}

class OverlayFolder : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    // This is the host side of the C:\OVL that Listed reads. The base class goes first because
    // root_ belongs to it.
    folder_ = root_ + "/c/OVL";
    mkdir(folder_.c_str(), 0700);
  }
  void Put(const std::string& name, const std::vector<BYTE>& bytes) {
    coretest::WriteFileBytes(folder_ + "/" + name, bytes.data(), bytes.size());
  }
  std::vector<std::string> Listed(int pdl) {
    std::vector<std::string> names;
    OVERLAYINFO* head = ReadOverlayFiles("C:\\OVL", "OVL", pdl, kModel, "C:\\PRINTER");
    // The strings are copied out before FreeOverlayList releases the nodes, and sorted afterwards
    // so that directory order does not matter.
    for (OVERLAYINFO* o = head; o; o = o->lpNext) names.push_back(std::string(o->tcFilename) + "|" + o->tcPicture);
    FreeOverlayList(head);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder_;
};

TEST_F(OverlayFolder, OnlyWholeOverlaysOfTheModelWithShortNamesAreListed) {
  Put("0000ABCD.OVL", Overlay(PDL_IMAGE, Line("Invoice")));
  Put("SHORT.OVL", Overlay(PDL_IMAGE, Line("Small"), 0));  // a whole file below 256 bytes
  // The header promises 20 bytes, but the file ends after 9.
  Put("CUT.OVL", std::vector<BYTE>{0x41, 0, 0, 0, 20, 0, 0, 0, ','});
  Put("EMPTY.OVL", {});
  Put("FOREIGN.OVL", Overlay(PDL_IMAGE, Line("Other", "VERANTOP6500.XPI")));
  Put("LONGERNAME1.OVL", Overlay(PDL_IMAGE, Line("Long name")));  // 15 characters
  Put("0000ABCE.TXT", Overlay(PDL_IMAGE, Line("Wrong extension")));
  mkdir((folder_ + "/DIR.OVL").c_str(), 0700);
  EXPECT_EQ(Listed(PDL_IMAGE),
            (std::vector<std::string>{"0000ABCD.OVL|C:\\PRINTER\\0000ABCD.BMP", "SHORT.OVL|C:\\PRINTER\\SHORT.BMP"}));
}

TEST_F(OverlayFolder, AQuillonTrailerIsReadFromTheEndAndAFileTooLargeToSeekIsLeftOut) {
  // The line starts at offset 5000, so a probe of the first bytes would meet nothing but filler.
  Put("0000AAAA.OVL", Overlay(PDL_QUILLON, Line("Trailer"), 5000));
  // A sparse file beyond what the 16-bit file functions can seek in, with a
  // valid line at its end.
  const std::vector<BYTE> line = Overlay(PDL_QUILLON, Line("Huge"), 0);
  const int fd = open((folder_ + "/0000BBBB.OVL").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // 3 GiB is 3221225472, above the 2147483647 a signed 32-bit offset can hold.
  const off_t big = off_t(3) << 30;
  // Writing past the end leaves a hole, so the file takes little disk space.
  ASSERT_EQ(pwrite(fd, line.data(), line.size(), big), ssize_t(line.size()));
  close(fd);
  EXPECT_EQ(Listed(PDL_QUILLON), (std::vector<std::string>{"0000AAAA.OVL|C:\\PRINTER\\0000AAAA.BMP"}));
}

TEST(OverlayNames, ModelFileNameIsThePartBehindTheLastBackslash) {
  const char path[160] = "C:\\WINDOWS\\SYSTEM\\VERANTOC8800.XPI";
  EXPECT_EQ(ModelFileName(path, sizeof path), "VERANTOC8800.XPI");
  const char bare[160] = "MODEL.XPI";
  EXPECT_EQ(ModelFileName(bare, sizeof bare), "MODEL.XPI");
}

}  // namespace
