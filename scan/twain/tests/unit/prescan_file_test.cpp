// "HX3VTR.TMP" on disk: written and read back, damaged, and behind links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "prescan_file.h"
#include "temp_path.h"
#include "test_support.h"
#include "win/paths.h"

namespace {

using Bytes = std::vector<BYTE>;

// The helpers go to the disk directly, by mapped Linux paths and hand-made bytes, so the writer
// and the reader are each checked against something other than the other one.
class PrescanFile : public mfp::test::RootFixture {
 protected:
  std::string LinuxPath(const char* name) {
    std::string path;
    EXPECT_TRUE(mfp::MapPath((MakeTempPath() + name).c_str(), path));
    return path;
  }
  // A file that can't be opened reads as empty, the same as an empty file. Links are followed, so
  // tests that care about them look at the name itself too.
  static Bytes Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces earlier contents. The stream is a temporary that closes at the end of the statement,
  // so the bytes are in the file before the next call opens it.
  static void Put(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The regular files of the temporary directory.
  int RegularFiles() {
    int n = 0;
    // is_regular_file follows links and would count a link to a file, hence the second test. The
    // name "x" serves just to get the directory.
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LinuxPath("x")).parent_path()))
      n += entry.is_regular_file() && !entry.is_symlink();
    return n;
  }
  // Lines of a recognisable pattern.
  static Bytes Pixels(int lines, int pixels, int seed = 0) {
    Bytes b(static_cast<size_t>(lines) * pixels * 3);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<BYTE>(i * 7 + seed);
    return b;
  }
  // A file of the given header fields, written byte by byte here.
  static Bytes FileOf(int lines, int pixels, int kind, int length, const Bytes& data) {
    Bytes b = {static_cast<BYTE>(lines), static_cast<BYTE>(lines >> 8),   static_cast<BYTE>(pixels),
               static_cast<BYTE>(pixels >> 8), static_cast<BYTE>(kind), static_cast<BYTE>(length),
               static_cast<BYTE>(length >> 8)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
  // Kind and length keep the header's defaults. The chain stops at the first failing step, so
  // nothing is published after a refused header or write.
  static bool Publish(WORD lines, WORD pixels, const Bytes& data) {
    PrescanWriter writer;
    PrescanHeader header;
    header.lines = lines;
    header.pixels = pixels;
    return writer.Begin(header) && writer.WriteLines(data.data(), data.size()) && writer.Publish();
  }
  // Needs a reader that opened without error, as the buffer is sized from its header. ReadLines
  // returns lines, not bytes, at most two per call here; three lines arrive as 2, 1 and then 0.
  // Cutting the result to what came makes a short read show in the comparison.
  static Bytes ReadAll(PrescanReader& reader) {
    Bytes all(PrescanFileSize(reader.Header()) - kPrescanHeaderSize);
    size_t at = 0;
    const DWORD line = PrescanLineBytes(reader.Header());
    while (size_t n = reader.ReadLines(all.data() + at, all.size() - at, 2)) at += n * line;
    all.resize(at);
    return all;
  }
};

TEST_F(PrescanFile, RoundTrip) {
  const Bytes data = Pixels(5, 4);
  PrescanWriter writer;
  PrescanHeader header;
  header.lines = 5;
  header.pixels = 4;
  ASSERT_TRUE(writer.Begin(header));
  ASSERT_TRUE(writer.WriteLines(data.data(), 3 * 12));
  ASSERT_TRUE(writer.WriteLines(data.data() + 3 * 12, 2 * 12));
  // Four pixels make lines of 12 bytes. The refusal must leave the writer usable, since publishing
  // succeeds right after it.
  EXPECT_FALSE(writer.WriteLines(data.data(), 13));  // not whole lines
  ASSERT_TRUE(writer.Publish());

  // The bytes on disk, in the documented layout.
  EXPECT_EQ(Slurp(LinuxPath(kPrescanFileName)), FileOf(5, 4, 0, 1400, data));
  EXPECT_EQ(Slurp(LinuxPath(kPrescanWorkName)), FileOf(5, 4, 0, 1400, data));
  EXPECT_EQ(RegularFiles(), 2);  // no temporary copy left behind

  PrescanReader reader;
  ASSERT_EQ(reader.Open(), PrescanError::kNone);
  EXPECT_EQ(reader.Header().lines, 5);
  EXPECT_EQ(reader.Header().pixels, 4);
  EXPECT_EQ(reader.Header().kind, kPrescanKindRgb);
  EXPECT_EQ(reader.Header().length, 1400);
  // A buffer of two and a half lines takes two.
  Bytes part(30);
  EXPECT_EQ(reader.ReadLines(part.data(), part.size(), 9), 2u);
  EXPECT_TRUE(std::equal(part.begin(), part.begin() + 24, data.begin()));
  Bytes rest(36);
  EXPECT_EQ(reader.ReadLines(rest.data(), rest.size(), 9), 3u);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), data.begin() + 24));
  EXPECT_EQ(reader.ReadLines(rest.data(), rest.size(), 9), 0u);
  // ReadLines returns 0 both at the end and on a reader that failed to open; the error tells them
  // apart.
  EXPECT_EQ(reader.Error(), PrescanError::kNone);
  EXPECT_EQ(PrescanKind(), kPrescanKindRgb);

  // The largest line the format allows, published while the reader above
  // still holds the file it opened.
  const Bytes wide = Pixels(3, kPrescanMaxPixels, 1);
  ASSERT_TRUE(Publish(3, kPrescanMaxPixels, wide));
  PrescanReader again;
  ASSERT_EQ(again.Open(), PrescanError::kNone);
  EXPECT_EQ(ReadAll(again), wide);

  DeletePrescanFile();
  EXPECT_EQ(PrescanReader().Open(), PrescanError::kMissing);
  EXPECT_EQ(PrescanKind(), kPrescanKindNone);
}

// Open checks the format, which two lines satisfy. PrescanKind also asks for enough lines and
// reports none here.
TEST_F(PrescanFile, FewerThanThreeLinesAreNotAUsablePrescan) {
  ASSERT_TRUE(Publish(2, 4, Pixels(2, 4)));
  PrescanReader reader;
  EXPECT_EQ(reader.Open(), PrescanError::kNone);
  EXPECT_EQ(PrescanKind(), kPrescanKindNone);
}

// Each case expects one particular error, which fixes the order of the checks too: 65535 pixels
// over 36 bytes of data is wrong in size as well, yet must be reported as bad pixels.
TEST_F(PrescanFile, DamagedAndHostileFilesAreRefused) {
  const Bytes three = Pixels(3, 4);
  // Three lines of 4 pixels need 36 bytes; these two have 35 and 37, so the size must match
  // exactly.
  Bytes shortData(three.begin(), three.end() - 1);
  Bytes longData = three;
  longData.push_back(0);
  const Bytes header = FileOf(3, 4, 0, 1400, {});
  struct Case {
    const char* what;
    Bytes file;
    PrescanError error;
  };
  const Case cases[] = {
      {"empty", {}, PrescanError::kShortHeader},
      {"six header bytes", Bytes(header.begin(), header.begin() + 6), PrescanError::kShortHeader},
      {"no lines", FileOf(0, 4, 0, 1400, {}), PrescanError::kBadLines},
      {"no pixels", FileOf(3, 0, 0, 1400, {}), PrescanError::kBadPixels},
      {"line beyond a 16-bit read", FileOf(1, kPrescanMaxPixels + 1, 0, 1400, Bytes(65538)),
       PrescanError::kBadPixels},
      {"pixels 65535", FileOf(3, 65535, 0, 1400, three), PrescanError::kBadPixels},
      {"kind 1", FileOf(3, 4, 1, 1400, three), PrescanError::kBadKind},
      {"kind 255", FileOf(3, 4, 255, 1400, three), PrescanError::kBadKind},
      {"length 0", FileOf(3, 4, 0, 0, three), PrescanError::kBadLength},
      {"length beyond the bed", FileOf(3, 4, 0, 1401, three), PrescanError::kBadLength},
      {"length 65535", FileOf(3, 4, 0, 65535, three), PrescanError::kBadLength},
      {"header only", FileOf(3, 4, 0, 1400, {}), PrescanError::kWrongSize},
      {"one byte short", FileOf(3, 4, 0, 1400, shortData), PrescanError::kWrongSize},
      {"one byte over", FileOf(3, 4, 0, 1400, longData), PrescanError::kWrongSize},
      {"huge header, tiny file", FileOf(65535, kPrescanMaxPixels, 0, 1400, three), PrescanError::kWrongSize},
  };
  for (const Case& c : cases) {
    Put(LinuxPath(kPrescanFileName), c.file);
    PrescanReader reader;
    EXPECT_EQ(reader.Open(), c.error) << c.what;
    EXPECT_EQ(reader.Error(), c.error) << c.what;
    EXPECT_STRNE(PrescanErrorText(c.error), PrescanErrorText(PrescanError::kNone)) << c.what;
    // The buffer has room for the three lines asked for, so a result of 0 comes from the refused
    // file. The filling shows that nothing was copied before the refusal.
    Bytes buffer(64, 0xEE);
    EXPECT_EQ(reader.ReadLines(buffer.data(), buffer.size(), 3), 0u) << c.what;
    EXPECT_EQ(buffer, Bytes(64, 0xEE)) << c.what;
    EXPECT_EQ(PrescanKind(), kPrescanKindNone) << c.what;
  }

  // What is not a regular file is refused without being waited on.
  ASSERT_EQ(unlink(LinuxPath(kPrescanFileName).c_str()), 0);
  // A plain open of a FIFO for reading waits until something opens it for writing. Nothing does
  // here, so such an open would hang the test. The old file has to go first, as mkfifo fails on an
  // existing name.
  ASSERT_EQ(mkfifo(LinuxPath(kPrescanFileName).c_str(), 0600), 0);
  EXPECT_EQ(PrescanReader().Open(), PrescanError::kRefused);
  ASSERT_EQ(unlink(LinuxPath(kPrescanFileName).c_str()), 0);
  ASSERT_TRUE(std::filesystem::create_directory(LinuxPath(kPrescanFileName)));
  EXPECT_EQ(PrescanReader().Open(), PrescanError::kRefused);
}

TEST_F(PrescanFile, HeadersOutOfRangeAreNotWritten) {
  PrescanHeader header;
  header.lines = 3;
  header.pixels = 0;
  PrescanWriter writer;
  EXPECT_FALSE(writer.Begin(header));
  header.pixels = 4;
  header.length = 1401;
  EXPECT_FALSE(writer.Begin(header));
  // Publishing after a refused Begin must fail as well and leave no file under the name.
  EXPECT_FALSE(writer.Publish());
  EXPECT_FALSE(std::filesystem::exists(LinuxPath(kPrescanFileName)));
}

TEST_F(PrescanFile, AnIncompletePrescanKeepsTheOldFile) {
  ASSERT_TRUE(Publish(3, 4, Pixels(3, 4)));
  const Bytes old = Slurp(LinuxPath(kPrescanFileName));
  PrescanWriter writer;
  PrescanHeader header;
  header.lines = 4;
  header.pixels = 4;
  ASSERT_TRUE(writer.Begin(header));
  const Bytes data = Pixels(3, 4, 9);
  ASSERT_TRUE(writer.WriteLines(data.data(), data.size()));  // one line missing
  EXPECT_FALSE(writer.Publish());
  EXPECT_EQ(Slurp(LinuxPath(kPrescanFileName)), old);
  // The two files are those of the first Publish. The failed writer still exists at this point, so
  // its clean-up can't be left to its destructor.
  EXPECT_EQ(RegularFiles(), 2);
}

TEST_F(PrescanFile, LinksAtTheNamesAreNotFollowed) {
  const std::string outside = root_ + "/outside";
  ASSERT_TRUE(std::filesystem::create_directory(outside));
  // The planted file is valid in header and size, so its refusal below can come just from the link
  // and not from its contents.
  const Bytes planted = FileOf(3, 4, 0, 1400, Pixels(3, 4, 5));
  Put(outside + "/planted", planted);
  Put(outside + "/victim", {'k', 'e', 'e', 'p'});
  ASSERT_EQ(symlink((outside + "/planted").c_str(), LinuxPath(kPrescanFileName).c_str()), 0);
  ASSERT_EQ(symlink((outside + "/victim").c_str(), LinuxPath(kPrescanWorkName).c_str()), 0);

  // A planted prescan behind a link is not read.
  EXPECT_EQ(PrescanReader().Open(), PrescanError::kRefused);
  EXPECT_EQ(PrescanKind(), kPrescanKindNone);

  // Writing replaces both links by files; what they pointed at stays.
  const Bytes data = Pixels(3, 4, 1);
  ASSERT_TRUE(Publish(3, 4, data));
  EXPECT_EQ(Slurp(outside + "/planted"), planted);
  EXPECT_EQ(Slurp(outside + "/victim"), Bytes({'k', 'e', 'e', 'p'}));
  for (const char* name : {kPrescanFileName, kPrescanWorkName}) {
    struct stat st;
    // lstat describes the name itself. stat would follow a link left in place and report its
    // target as a regular file.
    ASSERT_EQ(lstat(LinuxPath(name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
  }
  PrescanReader reader;
  ASSERT_EQ(reader.Open(), PrescanError::kNone);
  EXPECT_EQ(ReadAll(reader), data);

  // A dangling link makes nothing where it points; deleting removes a link only.
  ASSERT_EQ(unlink(LinuxPath(kPrescanWorkName).c_str()), 0);
  // symlink fails on an existing name, so the published file is unlinked first. An ordinary create
  // through this dangling link would make the file "new" outside.
  ASSERT_EQ(symlink((outside + "/new").c_str(), LinuxPath(kPrescanWorkName).c_str()), 0);
  ASSERT_TRUE(Publish(3, 4, data));
  EXPECT_FALSE(std::filesystem::exists(outside + "/new"));
  ASSERT_EQ(unlink(LinuxPath(kPrescanFileName).c_str()), 0);
  ASSERT_EQ(symlink((outside + "/planted").c_str(), LinuxPath(kPrescanFileName).c_str()), 0);
  DeletePrescanFile();
  // symlink_status looks at the link itself, so this checks that the name is gone; the next line
  // checks that its target is not.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(LinuxPath(kPrescanFileName))));
  EXPECT_EQ(Slurp(outside + "/planted"), planted);
}

}  // namespace
