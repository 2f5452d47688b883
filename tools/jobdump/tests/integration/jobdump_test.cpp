// The dump tool on streams the output modules wrote and on hostile ones:
// images are held to real page sizes and a budget per job, pages are
// written and dropped as they complete, and running out of memory is a
// problem of the job, never an abort.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <jbig.h>
}

#include "../../../../platform/tests/helpers/test_support.h"
#include "imodriver/module_driver.h"
#include "jobstream.h"

// Checks the job parsers and the dump tool at three levels. The first tests build printer and fax
// streams in memory from JBIG1 images and parse them in this process, against size limits and job
// budgets. The fixture tests run the built program as a child and look at its exit code, output,
// peak memory and files. The last one parses in a forked child under an address-space limit,
// because the limit cannot be raised again for the tests that follow.
extern char** environ;

namespace {

using imo::Raster;
using jobstream::Problem;

// JBIG1 of the rows of `bits` (rows of (width + 7) / 8 bytes), as the
// output modules encode a plane.
std::string Bie(unsigned long width, unsigned long height, unsigned char* bits) {
  std::string out;
  jbg_enc_state state;
  unsigned char* planes[1] = {bits};
  // The lambda captures nothing, as a C callback requires, so the string to fill travels through
  // the void pointer given as the last argument.
  jbg_enc_init(&state, width, height, 1, planes, [](unsigned char* data, size_t n, void* to) {
    static_cast<std::string*>(to)->append(reinterpret_cast<char*>(data), n);
  }, &out);
  // The 128 is the number of lines in a stripe, and 8 is the largest horizontal offset of the
  // adaptive template pixel. These go into the image header, so they must be set before
  // jbg_enc_out writes it.
  jbg_enc_options(&state, JBG_ILEAVE | JBG_SMID, JBG_TPBON | JBG_TPDON | JBG_DPON, 128, 8, 0);
  jbg_enc_out(&state);
  jbg_enc_free(&state);
  return out;
}

// A blank plane: untouched zero pages, so even a huge one costs little.
std::string BlankBie(unsigned long width, unsigned long height) {
  // A 32768 x 32768 plane takes 4096 * 32768 bytes, which is 128 MiB.
  const size_t bytes = (width + 7) / 8 * height;
  auto* bits = static_cast<unsigned char*>(std::calloc(bytes, 1));
  std::string bie = Bie(width, height, bits);
  // The encoder has finished with the bitmap by now, and its output lives in the string.
  std::free(bits);
  return bie;
}

std::string RasterBie(const Raster& r) {
  const size_t rowBytes = (static_cast<size_t>(r.width) + 7) / 8;
  std::vector<unsigned char> bits(rowBytes * r.height);
  // Rows are copied one by one because the encoder wants them packed with no gap: 1024 pixels take
  // exactly 128 bytes.
  for (int y = 0; y < r.height; ++y) std::memcpy(&bits[y * rowBytes], r.Row(y), rowBytes);
  return Bie(r.width, r.height, bits.data());
}

const std::string kUel = "\x1B%-12345X";

// A printer stream of one-plane bands, laid out as ocmprn writes them.
std::string PrinterStream(const std::vector<std::string>& planes, long width, long height) {
  // The literal is split before E because a hex escape takes every hex digit that follows, and E
  // is one. An empty list of planes still gives a complete stream, only without bands.
  std::string s = kUel + "@PJL JOB NAME=\"T\"\r\n" + kUel + "@PJL ENTER LANGUAGE=GDI\r\n\x1B" "E";
  for (const std::string& bie : planes) {
    s += "\x1B*r1U\x1B*r" + std::to_string(width) + "S\x1B*r" + std::to_string(height) + "T\x1B*rA\x1B*i0P";
    // Splits the image the way the parser demands: the 20-byte header alone in a V block, the rest
    // in a closing W block. Needs an image of at least 20 bytes.
    s += "\x1B*b20V" + bie.substr(0, 20) + "\x1B*b" + std::to_string(bie.size() - 20) + "W" + bie.substr(20);
    s += "\x1B*i9P\x1B*rC\x0C";
  }
  return s + "\x1B" "E" + kUel + "@PJL EOJ\r\n" + kUel;
}

// A fax stream of pages, each of the given bands' images.
std::string FaxStream(const std::vector<std::vector<std::string>>& pages) {
  // The bare @PJL line is what DetectKind takes as the mark of a fax stream.
  std::string s = kUel + "@PJL\r\n@PJL SET FAXCOUNT = 0\r\n";
  for (const std::vector<std::string>& bands : pages) {
    s += "@PJL SET PAGESTATUS = START\r\n";
    // The image follows its length line directly and has no end mark, so the length must be exact.
    for (const std::string& bie : bands) s += "@PJL SET IMAGELEN = " + std::to_string(bie.size()) + "\r\n" + bie;
    s += "@PJL SET PAGESTATUS = END\r\n";
  }
  return s + "@PJL EOJ\r\n" + kUel;
}

// Only a view: the string must outlive the use of the pointer.
const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

bool Mentions(const std::vector<Problem>& problems, const std::string& part) {
  for (const Problem& p : problems)
    if (p.text.find(part) != std::string::npos) return true;
  return false;
}

// Joins the problem texts so that a failed expectation shows them all.
std::string All(const std::vector<Problem>& problems) {
  std::string out;
  for (const Problem& p : problems) out += p.text + "; ";
  return out;
}

// Draws 8 x 8 blocks in diagonals, one block in three inked. The seed shifts them: the block at
// the origin is inked for seed 0 but not for 1 or 2, so bands that were swapped would show.
Raster Pattern(int w, int h, int seed) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x / 8 + y / 8 + seed) % 3 == 0) r.Set(x, y);
  return r;
}

TEST(JobdumpLimits, ImagesUpToTheLargestPageDecodeLargerOnesAreRefused) {
  struct Case {
    unsigned long width, height;
    bool decodes;
  } cases[] = {
      {jobstream::kMaxImageShortSide, jobstream::kMaxImageLongSide, true},  // portrait
      {jobstream::kMaxImageLongSide, jobstream::kMaxImageShortSide, true},  // landscape
      {jobstream::kMaxImageShortSide + 32, jobstream::kMaxImageLongSide, false},
      {jobstream::kMaxImageShortSide, jobstream::kMaxImageLongSide + 1, false},
      {32768, 32768, false},
      {1u << 20, 1, false},
  };
  for (const Case& c : cases) {
    const std::string bie = BlankBie(c.width, c.height);
    Raster image;
    size_t used = 0;
    std::string error;
    EXPECT_EQ(jobstream::DecodeBie(Data(bie), bie.size(), image, used, error), c.decodes)
        << c.width << "x" << c.height << ": " << error;
    if (c.decodes) {
      // The decoder must report the whole image as read, with no bytes left over.
      EXPECT_EQ(used, bie.size());
      EXPECT_EQ(image.width, static_cast<int>(c.width));
      EXPECT_FALSE(image.HasInk());
    } else {
      // The reason matters too: a refusal for size must not be confused with a damaged image.
      EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
  }
}

// Three bands of 1024 x 1024 (128 KiB each) against a budget of two.
TEST(JobdumpLimits, KeptBandsStopAtTheJobBudgetBandsHandedOverDoNot) {
  const std::vector<std::string> planes = {RasterBie(Pattern(1024, 1024, 0)), RasterBie(Pattern(1024, 1024, 1)),
                                           RasterBie(Pattern(1024, 1024, 2))};
  const std::string stream = PrinterStream(planes, 1024, 1024);
  jobstream::ParseOptions options;
  // One image is 131072 bytes, so the budget is 262244: two fit with 100 bytes to spare, and the
  // third would need 393216.
  options.limits.jobBytes = 2 * jobstream::DecodedBytes(1024, 1024) + 100;

  jobstream::PrinterJob kept;
  std::vector<Problem> problems;
  jobstream::ParsePrinterJob(Data(stream), stream.size(), kept, problems, options);
  // The band over the budget is still listed with its settings; only its pixels are missing.
  ASSERT_EQ(kept.bands.size(), 3u);
  EXPECT_TRUE(kept.bands[0].planes[0].decoded && kept.bands[1].planes[0].decoded);
  EXPECT_FALSE(kept.bands[2].planes[0].decoded);
  // Exactly one problem, because DecodePlane returns after a failed decode and does not go on to
  // compare sizes.
  ASSERT_EQ(problems.size(), 1u) << All(problems);
  EXPECT_TRUE(Mentions(problems, "budget")) << All(problems);

  std::vector<size_t> seen;
  // The budget stays as it was. Now each band is dropped after the callback, so the third fits as
  // well.
  options.onBand = [&](size_t index, const jobstream::Band& band) {
    // A failed ASSERT here leaves only the lambda, not the test; the list of seen indexes catches
    // a band that was left early.
    ASSERT_EQ(band.planes.size(), 1u);
    EXPECT_TRUE(band.planes[0].decoded) << index;
    EXPECT_TRUE(band.planes[0].image.SamePixels(Pattern(1024, 1024, static_cast<int>(index)))) << index;
    seen.push_back(index);
  };
  jobstream::PrinterJob streamed;
  // The parser appends to this list, so the problem of the first run has to go.
  problems.clear();
  jobstream::ParsePrinterJob(Data(stream), stream.size(), streamed, problems, options);
  EXPECT_TRUE(problems.empty()) << All(problems);
  EXPECT_EQ(seen, (std::vector<size_t>{0, 1, 2}));
  // What was handed over is gone; the settings stay.
  ASSERT_EQ(streamed.bands.size(), 3u);
  EXPECT_EQ(streamed.bands[2].width, 1024);
  EXPECT_TRUE(streamed.bands[2].planes[0].image.bits.empty());
  EXPECT_TRUE(streamed.bands[2].planes[0].bie.empty());
}

TEST(JobdumpLimits, FaxPagesKeepToTheBudgetAndTheirBandsToOnePage) {
  const std::string band = RasterBie(Pattern(512, 512, 0));
  const std::string stream = FaxStream({{band, band}, {band, band}});
  jobstream::ParseOptions options;
  // Room for three images of 32768 bytes while the two pages hold four, so the second page keeps
  // only its first band.
  options.limits.jobBytes = 3 * jobstream::DecodedBytes(512, 512);

  jobstream::FaxJob kept;
  std::vector<Problem> problems;
  jobstream::ParseFaxJob(Data(stream), stream.size(), kept, problems, options);
  ASSERT_EQ(kept.pages.size(), 2u);
  EXPECT_EQ(kept.pages[0].bands.size(), 2u);
  EXPECT_EQ(kept.pages[1].bands.size(), 1u);
  EXPECT_TRUE(Mentions(problems, "budget")) << All(problems);

  size_t handed = 0;
  options.onPage = [&](size_t, const jobstream::FaxPage& page) {
    EXPECT_EQ(page.bands.size(), 2u);
    // The bands are stacked, so the second one starts at row 512 of the page picture.
    EXPECT_TRUE(jobstream::FaxPagePicture(page).Crop(0, 512, 512, 512).SamePixels(Pattern(512, 512, 0)));
    ++handed;
  };
  jobstream::FaxJob streamed;
  problems.clear();
  jobstream::ParseFaxJob(Data(stream), stream.size(), streamed, problems, options);
  EXPECT_TRUE(problems.empty()) << All(problems);
  EXPECT_EQ(handed, 2u);
  EXPECT_TRUE(streamed.pages[1].bands.empty() && streamed.pages[1].data.empty());

  // Bands that together make a page longer than the largest one.
  options = {};
  // Two bands make 1024 rows and fit under 1200; the third would make 1536 and is left out.
  options.limits.longSide = 1200;
  const std::string three = FaxStream({{band, band, band}});
  jobstream::FaxJob tall;
  problems.clear();
  jobstream::ParseFaxJob(Data(three), three.size(), tall, problems, options);
  EXPECT_EQ(tall.pages[0].bands.size(), 2u);
  EXPECT_TRUE(Mentions(problems, "together exceed")) << All(problems);
}

// The tool as a program.
class JobdumpProgram : public mfp::test::RootFixture {
 protected:
  struct Run {
    int status = -1;  // exit code, or -1 for a signal
    std::string out;
    // Linux gives the peak resident size in KiB.
    long peakKiB = 0;
  };

  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = root_ + "/" + name;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // its path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  Run Jobdump(std::vector<std::string> args) {
    const std::string program = std::string(MFP_BUILD_DIR_PATH) + "/bin/jobdump";
    const std::string output = root_ + "/jobdump.out";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the program has
    // been started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to a file rather than a pipe, so a long dump cannot block the child
    // while the parent waits for it.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Run run;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 returns the resource use of this one child, so the peak is not mixed with that of
    // earlier runs.
    EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    return run;
  }
};

// Seven 32768 x 32768 blank planes in a 3.7 KB stream once took 921 MB,
// and 3.3 GB with pictures: now each is refused before it is decoded.
TEST_F(JobdumpProgram, TinyStreamOfHugeBlankPlanesTakesLittleMemory) {
  const std::string blank = BlankBie(32768, 32768);
  const std::string job = Put("huge.prn", PrinterStream(std::vector<std::string>(7, blank), 32768, 32768));
  EXPECT_LT(std::filesystem::file_size(job), 8000u);
  const Run run = Jobdump({"--out", root_ + "/pages", job});
  // Problems in the job give exit code 1; 2 is kept for bad use.
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("printer job: 7 bands"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("problem at"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("32768x32768 refused"), std::string::npos) << run.out;
  // A decoded plane would take 128 MiB, so holding just two at once would break the 200 MiB limit.
  EXPECT_LT(run.peakKiB, 200 * 1024) << run.out;
  // Bands with nothing decoded have no picture.
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/pages"));
}

// A job ocmprn wrote: a colour page and a black one, written into a
// folder that did not exist, each page as soon as it was complete.
TEST_F(JobdumpProgram, WritesThePagesOfARealJobIntoANewFolder) {
  imo::ModuleDriver driver;
  ASSERT_TRUE(driver.Load("ocmprn.dll"));
  ASSERT_EQ(driver.Initialize("x"), IMO_OK);
  const int width = 256, height = 128;
  std::vector<uint8_t> cmyk(static_cast<size_t>(width) * height * 4, 0);
  // x / 64 runs from 0 to 3 across the 256 pixels, so each quarter of the width is solid in one of
  // the four inks.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) cmyk[(static_cast<size_t>(y) * width + x) * 4 + x / 64] = 255;
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  std::vector<Raster> planes;
  ASSERT_EQ(driver.Halftone(cmyk, width, height, true, planes), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_OK);
  ASSERT_EQ(driver.Band(RECT{0, 0, width, height}, {&planes[0], &planes[1], &planes[2], &planes[3]}), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.Page(Pattern(width, height, 0), 600, 600, 8500, 11000, 0, 0), IMO_OK);
  ASSERT_EQ(driver.DocEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  // Taken only after JobEnd, so that the closing lines of the stream are included.
  const std::string job = Put("real.prn", std::string(driver.written.begin(), driver.written.end()));

  // Neither "new" nor "pages" exists yet, so the tool has to make both levels.
  const std::string dir = root_ + "/new/pages";
  const Run run = Jobdump({"--out", dir, "--pbm", "--planes", job});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("printer job: 2 bands"), std::string::npos) << run.out;
  for (const char* name : {"page-001.png", "page-002.png", "page-002.pbm", "band-001-plane-0.jbg",
                           "band-001-plane-3.jbg", "band-002-plane-0.jbg"})
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + std::string(name))) << name;
  // The black page read back as it was drawn.
  std::ifstream in(dir + "/page-002.pbm", std::ios::binary);
  std::stringstream pbm;
  pbm << in.rdbuf();
  Raster back;
  ASSERT_TRUE(imo::ReadPbm(pbm.str(), back));
  // Only the drawn area is compared, since the page picture may be larger.
  EXPECT_TRUE(back.Crop(0, 0, width, height).SamePixels(Pattern(width, height, 0)));
}

TEST_F(JobdumpProgram, AFolderThatCannotBeMadeIsBadUse) {
  const std::string job = Put("empty.prn", PrinterStream({}, 0, 0));
  // A plain file stands where the folder's parent should be, so making the folder fails whatever
  // rights the user has.
  Put("file", "x");
  EXPECT_EQ(Jobdump({"--out", root_ + "/file/pages", job}).status, 2);
}

#if defined(__SANITIZE_ADDRESS__)
#define MFP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is tested in a nested condition because a preprocessor without __has_feature could
// not parse the call.
#define MFP_ASAN 1
#endif
#endif

// Memory that runs out while the planes of the largest page are decoded:
// the job reports it as a problem and goes on (a child process under an
// address-space limit; the sanitizer's allocator cannot run under one).
TEST(JobdumpMemory, RunningOutOfMemoryIsAProblemNotAnAbort) {
#ifdef MFP_ASAN
  GTEST_SKIP() << "an address-space limit does not suit the sanitizer build";
#else
  // Encoded before the fork, so the child starts with the finished stream and the limit bears on
  // the decoding alone.
  const std::string plane = BlankBie(jobstream::kMaxImageShortSide, jobstream::kMaxImageLongSide);
  const std::string stream =
      PrinterStream(std::vector<std::string>(6, plane), jobstream::kMaxImageShortSide, jobstream::kMaxImageLongSide);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Room for about two of the six images beyond what the process has.
    std::ifstream status("/proc/self/status");
    std::string line;
    long kib = 0;
    while (std::getline(status, line))
      if (line.rfind("VmSize:", 0) == 0) kib = std::atol(line.c_str() + 7);
    const uint64_t image = jobstream::DecodedBytes(jobstream::kMaxImageShortSide, jobstream::kMaxImageLongSide);
    // The limit covers the whole address space, so what is already mapped is added to two images
    // and 16 MiB for everything else.
    const rlim_t limit = static_cast<rlim_t>(kib) * 1024 + 2 * image + (16u << 20);
    const rlimit rl{limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    jobstream::PrinterJob job;
    std::vector<Problem> problems;
    // Without a band callback the decoded planes are all kept, so memory has to run out before the
    // sixth.
    jobstream::ParsePrinterJob(Data(stream), stream.size(), job, problems);
    std::string text = All(problems);
    ssize_t n = write(fds[1], text.data(), text.size());
    // _exit leaves without running the exit handlers and test reporting copied from the parent.
    _exit(n >= 0 ? 0 : 3);
  }
  // The parent's copy of the write end has to be closed, or the read loop would never see the end
  // of the pipe.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  // Reads until the end before waiting, so a child with much to report cannot block on a full
  // pipe.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // An abort would show here as an end by signal, which is what this test must rule out.
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(text.find("not enough memory"), std::string::npos) << text;
#endif
}

}  // namespace
