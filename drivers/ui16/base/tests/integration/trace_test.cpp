// Trace lines exactly as the formatter and the trace file produce them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "ui16/trace.h"

namespace {

// Checks the tracer on two levels: TraceFormat alone, through this function and a buffer of
// TRACE_BUFFER_SIZE, and the Tracef family, through the file it leaves in a private root. The file
// tests create the trace folder themselves, since one of them needs it missing at first, and then
// read trace.out and its rotated copy back. They cover refused calls, links, pipes, rotation and
// several processes writing at once.
std::string Format(const char* fmt, std::initializer_list<TraceArg> args) {
  char buf[TRACE_BUFFER_SIZE];
  TraceFormat(buf, sizeof buf, fmt, args.begin(), int(args.size()));
  return buf;
}

// Without "l" a number is cut to 16 bits: 70000 prints as 70000 - 65536 = 4464 under %u and whole
// under %lu. A conversion with no value left prints as 0.
TEST(TraceFormatTest, ConversionsTakeOneValueEach) {
  struct Case {
    const char* fmt;
    std::initializer_list<TraceArg> args;
    const char* expected;
  } cases[] = {
      {"-> GetXPIFontMetric  font_id=%ld\n", {TraceArg(3)}, "-> GetXPIFontMetric  font_id=3\n"},
      {"<- GetDefaultPaper  paper=%d\n", {TraceArg(9)}, "<- GetDefaultPaper  paper=9\n"},
      {"%d", {TraceArg(-1)}, "-1"},
      {"%ld", {TraceArg(-1)}, "-1"},
      {"%d %d", {TraceArg(148), TraceArg(2321)}, "148 2321"},
      {"%d", {TraceArg(0x00050007)}, "7"},  // 16 bits without "l"
      {"%u", {TraceArg(70000)}, "4464"},
      {"%lu", {TraceArg(70000)}, "70000"},
      {"%08lX", {TraceArg(0xE70F)}, "0000E70F"},
      {"%x %X", {TraceArg(0xab), TraceArg(0xcd)}, "ab CD"},
      {"%#x", {TraceArg(255)}, "0xff"},
      {"[%5d|%-5d|%05d]", {TraceArg(42), TraceArg(42), TraceArg(42)}, "[   42|42   |00042]"},
      {"%c%c", {TraceArg('o'), TraceArg('k')}, "ok"},
      {"ERROR: CreateFile(%s) failed.  error=%d\n", {TraceArg("C:\\A.XPI"), TraceArg(2)},
       "ERROR: CreateFile(C:\\A.XPI) failed.  error=2\n"},
      {"%.3s|%-6s|", {TraceArg("abcdef"), TraceArg("ab")}, "abc|ab    |"},
      {"%s", {TraceArg(nullptr)}, "(null)"},
      {"%s", {TraceArg(5)}, "(null)"},  // a number is no string
      {"%d", {TraceArg("text")}, "0"},  // nor a string a number
      {"100%%", {TraceArg(1)}, "100%"},
      {"%d %d", {}, "0 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(TraceFormatTest, LongTextIsCutAndKeepsItsLineFeed) {
  const std::string path(300, 'P');
  std::string text = Format("   INI: '%s'\n", {TraceArg(path.c_str())});
  // The 300-character path overruns the buffer, so 255 characters remain and the last of them is
  // the line feed, not a P.
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.substr(0, 11), "   INI: 'PP");
  // Without a final line feed the text is cut only.
  text = Format("%s%s", {TraceArg(path.c_str()), TraceArg(path.c_str())});
  EXPECT_EQ(text, std::string(255, 'P'));
}

class TraceFileTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    // Values from the caller's environment would switch tracing off or move the rotation limit, so
    // each test starts without them.
    unsetenv("MFP_TRACE");
    unsetenv("MFP_TRACE_MAX");
    temp_ = root_ + "/c/TEMP";
  }
  void MakeTemp() {
    mkdir((root_ + "/c").c_str(), 0700);
    mkdir(temp_.c_str(), 0700);
  }
  // A file that does not exist reads as an empty string, the same as an empty file.
  std::string Read(const std::string& name = "trace.out") {
    std::ifstream in(temp_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string temp_;
};

TEST_F(TraceFileTest, LinesAreAppended) {
  MakeTemp();
  EXPECT_EQ(TraceEnter("GetXPIinfo"), 0);
  EXPECT_EQ(Tracef(1, "ERROR: XPI Version %d is not supported.\n", 3), 0);
  // With a count of 0 the text is written as it stands, so %d survives; TraceFormat with no values
  // would print 0 there.
  EXPECT_EQ(Tracef(0, "   No resident fonts %d\n"), 0);
  EXPECT_EQ(TraceLeave("GetXPIinfo"), 0);
  EXPECT_EQ(Read(),
            "-> GetXPIinfo\n"
            "ERROR: XPI Version 3 is not supported.\n"
            "   No resident fonts %d\n"
            "<- GetXPIinfo\n");
}

TEST_F(TraceFileTest, NothingIsWrittenWithoutTheFolderOrWithABadCount) {
  EXPECT_EQ(Tracef(0, "lost\n"), -1);
  MakeTemp();
  // Both bad counts are tried before MFP_TRACE is set to 0, so their -1 comes from the count and
  // not from the switch.
  EXPECT_EQ(Tracef(5, "five %d\n", 1, 2, 3, 4), -1);
  EXPECT_EQ(Tracef(-1, "minus\n"), -1);
  setenv("MFP_TRACE", "0", 1);
  EXPECT_EQ(Tracef(0, "off\n"), -1);
  EXPECT_EQ(Read(), "");
}

TEST_F(TraceFileTest, ALinkIsNeverFollowed) {
  MakeTemp();
  const std::string target = root_ + "/elsewhere";
  { std::ofstream(target) << "keep"; }
  ASSERT_EQ(symlink(target.c_str(), (temp_ + "/trace.out").c_str()), 0);
  EXPECT_EQ(Tracef(0, "line\n"), -1);
  std::ifstream in(target);
  std::string content;
  in >> content;
  // Text appended through the link would join the word, giving "keepline", and fail here.
  EXPECT_EQ(content, "keep");
}

TEST_F(TraceFileTest, AFullFileIsRotated) {
  MakeTemp();
  setenv("MFP_TRACE_MAX", "40", 1);
  for (int i = 0; i < 5; ++i) Tracef(1, "line number %d\n", i);  // 14 bytes each
  EXPECT_EQ(Read(), "line number 4\n");
  EXPECT_EQ(Read("trace.out.1"), "line number 2\nline number 3\n");
  struct stat st;
  ASSERT_EQ(stat((temp_ + "/trace.out").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TraceFileTest, APipeAtTheNameIsNeitherWaitedOnNorWritten) {
  MakeTemp();
  const std::string fifo = temp_ + "/trace.out";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // No reader yet: an ordinary open for writing would wait for one.
  auto pending = std::async(std::launch::async, [] { return Tracef(0, "line\n"); });
  if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Opening the reading end releases the stuck writer. Without it the wait below, and the
    // future's destructor, would never return.
    const int unblock = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    pending.wait();
    close(unblock);
    FAIL() << "the tracer waited on the pipe";
  }
  EXPECT_EQ(pending.get(), -1);
  // With a reader the pipe opens, and still nothing is written to it.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Tracef(0, "line\n"), -1);
  char c;
  // Both 0 (no writer) and -1 (nothing to read yet) mean that no byte arrived.
  EXPECT_LE(read(reader, &c, 1), 0);
  close(reader);
}

// Several processes trace at once across one rotation, in many rounds:
// the two files must hold every line, whole, the older one full.
TEST_F(TraceFileTest, ProcessesTracingAtOnceLoseNoLineToRotation) {
  MakeTemp();
  // The length holds only while P is a single digit, so kProcesses must stay at 10 or below.
  const size_t kLine = 20;  // "process P line NNNN\n"
  const int kProcesses = 6, kLines = 40, kRounds = 20;
  // 6 * 40 * 20 = 4800 bytes in all and a limit of 3000, or 150 lines. The remaining 1800 bytes
  // fit in the new file, so a second rotation is never due.
  const size_t kMax = kProcesses * kLines * kLine * 5 / 8;  // one rotation a round
  setenv("MFP_TRACE_MAX", std::to_string(kMax).c_str(), 1);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    unlink((temp_ + "/trace.out").c_str());
    unlink((temp_ + "/trace.out.1").c_str());
    // The processes start together once the pipe is closed.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Each child must close its copy of the writing end, or the read below would never see the
        // end of the pipe.
        close(start[1]);
        char c;
        while (read(start[0], &c, 1) > 0) {
        }
        int failed = 0;
        for (int i = 0; i < kLines; ++i) failed += Tracef(2, "process %d line %04d\n", p, i) != 0;
        // _exit skips the test program's own exit work, which belongs to the parent alone.
        _exit(failed == 0 ? 0 : 1);
      }
      children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process failed to trace";
    }

    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp_)) names.insert(entry.path().filename());
    // The exact set also shows that tracing leaves no helper file behind in the folder.
    EXPECT_EQ(names, (std::set<std::string>{"trace.out", "trace.out.1"}));

    // Rotated once, when full, and never a second time right after.
    const std::string older = Read("trace.out.1"), newer = Read();
    EXPECT_LE(older.size(), kMax);
    // One more line of 20 bytes would not have fitted, so the rotation did not come early.
    EXPECT_GT(older.size() + kLine, kMax);
    EXPECT_EQ(older.size() + newer.size(), kProcesses * kLines * kLine);

    // Each process's lines whole and in its order, none missing.
    std::map<int, std::vector<int>> seen;
    // The older file goes first, so each process's numbers run on across the rotation.
    std::istringstream in(older + newer);
    std::string line;
    while (std::getline(in, line)) {
      int p = -1, i = -1;
      char again[64];
      ASSERT_EQ(std::sscanf(line.c_str(), "process %d line %d", &p, &i), 2) << line;
      std::snprintf(again, sizeof again, "process %d line %04d", p, i);
      // sscanf ignores whatever follows the second number, so the line is built again and compared
      // whole to catch mixed or cut lines.
      ASSERT_EQ(line, again);
      seen[p].push_back(i);
    }
    ASSERT_EQ(seen.size(), size_t(kProcesses));
    for (const auto& [p, numbers] : seen) {
      ASSERT_EQ(numbers.size(), size_t(kLines)) << "process " << p;
      for (int k = 0; k < kLines; ++k) ASSERT_EQ(numbers[k], k) << "process " << p;
    }
  }
}

}  // namespace
