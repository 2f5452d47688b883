// mfp-lp run as a user runs it, against a private root: the sample
// printer set up on first use, every sample printer model on the file
// road, the raw road to socat and the LPD road to LPRng's lpd on
// 127.0.0.1, the settings reaching the job, page lists, failed deliveries
// and bad input. The job streams are read back with the job-stream decoder.
#include <filesystem>
#include <string>
#include <vector>

#include "jobstream.h"
#include "lprng_server.h"
#include "net_peers.h"
#include "tool_runs.h"
#include "test_support.h"
#include "win/paths.h"
#include "win/spooler.h"

namespace {

using mfplptest::ToolRun;

class MfpLpTest : public mfp::test::RootFixture {
 protected:
  ToolRun Program(const std::string& name, const std::vector<std::string>& args) {
    return mfplptest::RunProgram(root_, name, args);
  }

  ToolRun Lp(const std::vector<std::string>& args) { return Program("mfp-lp", args); }

  void AddPrinter(const std::string& name, const std::string& model, const std::string& port) {
    std::string out;
    mfp::MapPath("C:\\OUT", out);
    mfp::MakeDirs(out);
    const ToolRun r = Program("mfp-printer", {"add", name, model, "--port", port});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = root_ + "/" + name;
    mfp::test::WriteWholeFile(path, bytes);
    return path;
  }
  // A text of `pages` pages, parted by form feeds.
  std::string Text(int pages) {
    std::string text;
    for (int p = 1; p <= pages; ++p) text += "Page " + std::to_string(p) + "\nof the text\n" + (p < pages ? "\f" : "");
    return File("text.txt", text);
  }
  static std::string Port(const char* windowsPath) {
    std::string path;
    mfp::MapPath(windowsPath, path);
    return mfp::test::ReadWholeFile(path);
  }
  static jobstream::PrinterJob PrinterJob(const std::string& bytes) {
    jobstream::PrinterJob job;
    std::vector<jobstream::Problem> problems;
    jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    EXPECT_TRUE(job.endOfJob);
    return job;
  }
  static std::vector<mfp::SpoolJobInfo> Jobs() {
    std::vector<mfp::SpoolJobInfo> jobs;
    mfp::ListSpoolJobs(jobs);
    return jobs;
  }
};

TEST_F(MfpLpTest, TheFirstUseSetsUpTheSamplePrinterAndPrintsTheTestPage) {
  const std::string preview = root_ + "/preview";
  const ToolRun r = Lp({"--test-page", "--preview", preview});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("\"VERANTO P6500\" now prints to C:\\OUT\\MFP-LP.PRN"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("printed 1 page, 1 copy, on VERANTO P6500"), std::string::npos) << r.out;
  // One band, and its picture: the page is the job's first sheet.
  EXPECT_EQ(PrinterJob(Port("C:\\OUT\\MFP-LP.PRN")).bands.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(preview + "/page-001.png"));
  EXPECT_FALSE(std::filesystem::exists(preview + "/page-002.png"));
  // The second use finds the printer, and quietly.
  const ToolRun again = Lp({"-q", Text(3)});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.err.empty() && again.out.empty()) << again.err << again.out;
  EXPECT_EQ(PrinterJob(Port("C:\\OUT\\MFP-LP.PRN")).bands.size(), 3u);
}

// Models of both builds of the user-interface module: a job carries a band
// per page and nothing before its first page (the fax build's presets add
// a blank front cover for the cover page, which a printer job never has).
// The printer build's image-language model goes through ocmprn and the
// image engine in contone RGB.
TEST_F(MfpLpTest, EverySamplePrinterModelPrintsTextOnTheFileRoad) {
  for (const char* model : {"VERANTOP4100", "VERANTOC5200", "VERANTOP6500", "VERANTOC7300", "VERANTOC8800"}) {
    SCOPED_TRACE(model);
    const std::string port = std::string("C:\\OUT\\") + model + ".PRN";
    AddPrinter(model, model, port);
    for (int pages : {1, 3}) {
      const ToolRun r = Lp({"-d", model, "-q", Text(pages)});
      ASSERT_EQ(r.status, 0) << r.err;
      const jobstream::PrinterJob job = PrinterJob(Port(port.c_str()));
      EXPECT_EQ(job.bands.size(), size_t(pages));
      EXPECT_EQ(job.copies, 1);
    }
  }
}

// -o color: every model prints in monochrome (one plane a band), the colour
// models also in colour (four planes), and a monochrome model refuses colour
// with its one choice.
TEST_F(MfpLpTest, ColourChoiceFollowsTheModel) {
  const struct {
    const char* model;
    bool colour;
  } models[] = {
      {"VERANTOP4100", false}, {"VERANTOC5200", true}, {"VERANTOP6500", false}, {"VERANTOC7300", true},
  };
  for (const auto& m : models) {
    SCOPED_TRACE(m.model);
    const std::string port = std::string("C:\\OUT\\") + m.model + ".PRN";
    AddPrinter(m.model, m.model, port);
    std::string red = "P6\n4 2\n255\n";
    for (int i = 0; i < 8; ++i) red += std::string("\xff\x00\x00", 3);
    const std::string image = File("red.ppm", red);
    const ToolRun mono = Lp({"-d", m.model, "-q", "-o", "color=mono", image});
    ASSERT_EQ(mono.status, 0) << mono.err;
    const jobstream::PrinterJob monoJob = PrinterJob(Port(port.c_str()));
    ASSERT_EQ(monoJob.bands.size(), 1u);
    EXPECT_EQ(monoJob.bands[0].planes.size(), 1u);
    const ToolRun colour = Lp({"-d", m.model, "-q", "-o", "print-color-mode=color", image});
    if (!m.colour) {
      EXPECT_EQ(colour.status, 2) << colour.err;
      EXPECT_NE(colour.err.find("offers no print-color-mode color (mono)"), std::string::npos) << colour.err;
      continue;
    }
    ASSERT_EQ(colour.status, 0) << colour.err;
    const jobstream::PrinterJob colourJob = PrinterJob(Port(port.c_str()));
    ASSERT_EQ(colourJob.bands.size(), 1u);
    EXPECT_EQ(colourJob.bands[0].planeMode, 4);
    EXPECT_EQ(colourJob.bands[0].planes.size(), 4u);
  }
}

// The device's job is named after the document: the title of -t, else the
// file's name, made safe for the PJL line; on the models of both builds.
TEST_F(MfpLpTest, TheDevicesJobCarriesTheDocumentsName) {
  const std::string text = Text(1);
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"-t", "Quarterly \"report\"", text}, "@PJL JOB NAME=\"Quarterly report\"\r\n"},
      {{text}, "@PJL JOB NAME=\"text.txt\"\r\n"},
  };
  for (const char* model : {"VERANTOC5200", "VERANTOP6500"}) {
    const std::string port = std::string("C:\\OUT\\") + model + ".PRN";
    AddPrinter(model, model, port);
    for (const auto& c : cases) {
      std::vector<std::string> args = {"-d", model, "-q"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const ToolRun r = Lp(args);
      ASSERT_EQ(r.status, 0) << r.err;
      const std::string job = Port(port.c_str());
      EXPECT_EQ(job.find("\x1B%-12345X" + c.line), 0u) << model << ": " << job.substr(0, 60);
      EXPECT_EQ(job.find("NAME=\"TEST\""), std::string::npos) << model;
    }
  }
}

// The paper and orientation of -o reach the page and its band header: the
// raster's size at 600 dpi and the device's paper code and orientation.
TEST_F(MfpLpTest, PaperAndOrientationReachTheBand) {
  AddPrinter("Laser", "VERANTOP6500", "C:\\OUT\\LASER.PRN");
  const struct {
    std::vector<std::string> options;
    long paperCode, orientation;
    double inchesWide, inchesHigh;  // the paper
  } cases[] = {
      {{"-o", "paper=A4"}, 26, 0, 210 / 25.4, 297 / 25.4},
      {{"-o", "media=Letter"}, 2, 0, 8.5, 11},
      {{"-o", "PageSize=Legal"}, 3, 0, 8.5, 14},
      {{"-o", "paper=Letter", "-o", "landscape"}, 2, 1, 11, 8.5},
      {{"-o", "paper=A4", "-o", "orientation-requested=4"}, 26, 1, 297 / 25.4, 210 / 25.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options[1] + (c.options.size() > 2 ? " " + c.options[3] : ""));
    std::vector<std::string> args = {"-d", "Laser", "-q"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Text(1));
    const ToolRun r = Lp(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const jobstream::PrinterJob job = PrinterJob(Port("C:\\OUT\\LASER.PRN"));
    ASSERT_EQ(job.bands.size(), 1u);
    const jobstream::Band& band = job.bands[0];
    EXPECT_EQ(band.paperCode, c.paperCode);
    EXPECT_EQ(band.orientation, c.orientation);
    // The band is the printable area: the paper less margins of under half
    // an inch a side.
    EXPECT_LE(band.width, c.inchesWide * 600);
    EXPECT_GE(band.width, (c.inchesWide - 1) * 600);
    EXPECT_LE(band.height, c.inchesHigh * 600);
    EXPECT_GE(band.height, (c.inchesHigh - 1) * 600);
  }
}

// number-up (CUPS's name) puts the pages on shared sides: the job holds a
// band per side, the summary counts pages and sheets, the preview a
// picture per side; a count the printer does not offer is refused with
// the choices.
TEST_F(MfpLpTest, NumberUpPutsSeveralPagesOnEachSide) {
  AddPrinter("Laser", "VERANTOP6500", "C:\\OUT\\LASER.PRN");
  const struct {
    const char* option;
    int pages;
    size_t sides;
    const char* summary;
  } cases[] = {
      {"number-up=4", 6, 2, "printed 6 pages on 2 sheets (4 pages a side), 1 copy"},
      {"pages-per-sheet=2", 5, 3, "printed 5 pages on 3 sheets (2 pages a side), 1 copy"},
      {"number-up=16", 3, 1, "printed 3 pages on 1 sheet (16 pages a side), 1 copy"},
      {"number-up=1", 2, 2, "printed 2 pages, 1 copy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string preview = root_ + "/preview-" + std::to_string(c.pages) + "-" + std::to_string(c.sides);
    const ToolRun r = Lp({"-d", "Laser", "-o", c.option, "--preview", preview, Text(c.pages)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
    const jobstream::PrinterJob job = PrinterJob(Port("C:\\OUT\\LASER.PRN"));
    EXPECT_EQ(job.bands.size(), c.sides);
    char last[32];
    std::snprintf(last, sizeof last, "/page-%03zu.png", c.sides);
    EXPECT_TRUE(std::filesystem::exists(preview + last));
    std::snprintf(last, sizeof last, "/page-%03zu.png", c.sides + 1);
    EXPECT_FALSE(std::filesystem::exists(preview + last));
  }
  const ToolRun bad = Lp({"-d", "Laser", "-o", "number-up=3", Text(1)});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("1, 2, 4, 6, 8, 9"), std::string::npos) << bad.err;
}

// An image as high as the page's area inside its margins is drawn at its
// own size: the page decoded back from the job stream holds its pixels,
// half an inch below the printable area's top, and no other ink.
TEST_F(MfpLpTest, AnImagePageDecodesBackToItsPixels) {
  for (const char* model : {"VERANTOP6500", "VERANTOP4100"}) {
    SCOPED_TRACE(model);
    const std::string port = std::string("C:\\OUT\\") + model + ".PRN";
    AddPrinter(model, model, port);
    ASSERT_EQ(Lp({"-d", model, "-q", Text(1)}).status, 0);
    const long area = PrinterJob(Port(port.c_str())).bands.at(0).height;  // 600 dpi
    const int w = 1003, h = static_cast<int>(area) - 600;  // half-inch margins; rows end inside a byte
    // A frame, a diagonal and blocks of a fixed random pattern.
    std::vector<std::vector<bool>> ink(h, std::vector<bool>(w));
    unsigned seed = 5;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (x % 8 == 0 && y % 8 == 0) seed = seed * 1103515245u + 12345u;
        ink[y][x] = x < 3 || y < 3 || x >= w - 3 || y >= h - 3 || x == y * w / h ||
                    ((seed >> 16) & 3) == 0;
      }
    std::string pbm = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; x += 8) {
        unsigned char byte = 0;
        for (int b = 0; b < 8 && x + b < w; ++b) byte |= ink[y][x + b] ? 0x80 >> b : 0;
        pbm += static_cast<char>(byte);
      }
    const ToolRun r = Lp({"-d", model, "-q", File("page.pbm", pbm)});
    ASSERT_EQ(r.status, 0) << r.err;
    const jobstream::PrinterJob job = PrinterJob(Port(port.c_str()));
    ASSERT_EQ(job.bands.size(), 1u);
    ASSERT_EQ(job.bands[0].planes.size(), 1u);
    const imo::Raster& page = job.bands[0].planes[0].image;
    // Where the image landed: its frame's top left corner.
    int left = -1, top = -1;
    for (int y = 0; y < page.height && top < 0; ++y)
      for (int x = 0; x < page.width; ++x)
        if (page.Get(x, y)) {
          left = x;
          top = y;
          break;
        }
    ASSERT_EQ(top, 300);
    ASSERT_GE(left, 300);
    long wrong = 0, inked = 0, expected = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        expected += ink[y][x];
        wrong += page.Get(left + x, top + y) != ink[y][x];
      }
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) inked += page.Get(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(inked, expected);  // nothing beside the image
  }
}

TEST_F(MfpLpTest, ImagesOfEveryFormatArePrinted) {
  AddPrinter("Colour", "VERANTOC5200", "C:\\OUT\\COLOUR.PRN");
  std::string ppm = "P6\n4 2\n255\n";
  for (int i = 0; i < 8; ++i) ppm += std::string("\xff\x00\x00", 3);
  const std::string pgm = "P2\n2 2\n15\n0 5 10 15\n";
  for (const std::string& image : {File("a.ppm", ppm), File("b.pgm", pgm)}) {
    const ToolRun r = Lp({"-d", "Colour", "-q", image});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PrinterJob(Port("C:\\OUT\\COLOUR.PRN")).bands.size(), 1u);
  }
}

TEST_F(MfpLpTest, BadInputGivesOneLineAndNoJob) {
  AddPrinter("Laser", "VERANTOP4100", "C:\\OUT\\LASER.PRN");
  std::string binary(4096, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31);
  binary[0] = 'x';
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"-d", "Laser", File("empty.txt", "")}, "is empty"},
      {{"-d", "Laser", File("binary.txt", binary)}, "neither text nor an image"},
      {{"-d", "Laser", root_ + "/missing.txt"}, "cannot read"},
      {{"-d", "Laser", File("broken.png", "\x89PNG\r\n\x1a\nbroken")}, "PNG file cannot be read"},
      {{"-d", "Nowhere", Text(1)}, "unknown printer Nowhere"},
      {{"-d", "Laser", "-o", "staple=yes", Text(1)}, "unknown option staple"},
      {{"-d", "Laser", "-o", "resolution=300", Text(1)}, "offers no resolution 300 (600, 1200)"},
      {{"-d", "Laser", "-o", "paper=Napkin", Text(1)}, "offers no paper Napkin"},
      {{"-d", "Laser", "-P", "7", Text(2)}, "selects no page"},
      {{"-d", "Laser", "--bogus", Text(1)}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ToolRun r = Lp(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("mfp-lp: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(Port("C:\\OUT\\LASER.PRN").empty());
    EXPECT_TRUE(Jobs().empty());
  }
  const ToolRun help = Lp({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: mfp-lp"), std::string::npos);
}

TEST_F(MfpLpTest, TheRawRoadReachesADeviceAndAFailedDeliveryStaysResendable) {
  const uint16_t port = mfp::test::FreeLoopbackPort();
  ASSERT_EQ(Program("mfp-port", {"add", "Device", "127.0.0.1", "--raw", std::to_string(port)}).status, 0);
  ASSERT_EQ(Program("mfp-port", {"settings", "ConnectAttempts=1"}).status, 0);
  AddPrinter("Net", "VERANTOP4100", "Device");
  // Nobody listens yet: the job is reported and stays queued.
  const ToolRun failed = Lp({"-d", "Net", Text(2)});
  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_NE(failed.err.find("did not reach port Device"), std::string::npos) << failed.err;
  const std::vector<mfp::SpoolJobInfo> queued = Jobs();
  ASSERT_EQ(queued.size(), 1u);

  const std::string received = root_ + "/device.bin";
  mfp::test::PeerProcess device;
  ASSERT_TRUE(device.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                            "CREATE:" + received}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  const ToolRun resent = Program("mfp-spool", {"resend", std::to_string(queued[0].id)});
  EXPECT_EQ(resent.status, 0) << resent.err;
  ASSERT_TRUE(device.Wait(10000));
  EXPECT_EQ(PrinterJob(mfp::test::ReadWholeFile(received)).bands.size(), 2u);

  // A device that goes away part way through a job (it takes 100000 bytes
  // of a job of megabytes and ends): reported, and the job stays queued.
  std::string noise = "P4\n2400 3000\n";
  unsigned seed = 1;
  for (int i = 0; i < 300 * 3000; ++i) noise += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  mfp::test::PeerProcess cut;
  ASSERT_TRUE(cut.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                         "SYSTEM:head -c 100000 >" + root_ + "/cut.bin"}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  const ToolRun killed = Lp({"-d", "Net", File("noise.pbm", noise)});
  EXPECT_EQ(killed.status, 1) << killed.err;
  // The reason is the spooler's for the job (the connection reset or its
  // time-out, as the device's end arrives).
  EXPECT_NE(killed.err.find("did not reach port Device: "), std::string::npos) << killed.err;
  EXPECT_NE(killed.err.find("(job "), std::string::npos) << killed.err;
  EXPECT_EQ(killed.err.find("error 0"), std::string::npos) << killed.err;
  ASSERT_TRUE(cut.Wait(10000));
  EXPECT_EQ(mfp::test::ReadWholeFile(root_ + "/cut.bin").size(), 100000u);
  const std::vector<mfp::SpoolJobInfo> left = Jobs();
  ASSERT_EQ(left.size(), 1u);
  mfp::test::PeerProcess whole;
  ASSERT_TRUE(whole.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                           "CREATE:" + received + "3"}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  EXPECT_EQ(Program("mfp-spool", {"resend", std::to_string(left[0].id)}).status, 0);
  ASSERT_TRUE(whole.Wait(30000));
  EXPECT_EQ(PrinterJob(mfp::test::ReadWholeFile(received + "3")).bands.size(), 1u);
  EXPECT_TRUE(Jobs().empty());

  // And printed straight away once the device is there.
  mfp::test::PeerProcess again;
  ASSERT_TRUE(again.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                           "CREATE:" + received + "2"}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  const ToolRun printed = Lp({"-d", "Net", "-q", "--test-page"});
  EXPECT_EQ(printed.status, 0) << printed.err;
  ASSERT_TRUE(again.Wait(10000));
  EXPECT_GE(PrinterJob(mfp::test::ReadWholeFile(received + "2")).bands.size(), 1u);
}

TEST_F(MfpLpTest, TheLpdRoadReachesAnLprngQueue) {
  const uint16_t port = mfp::test::FreeLoopbackPort();
  portmon_test::LprngServer lpd;
  std::string why;
  ASSERT_TRUE(lpd.Start(root_ + "/lprng", port, {"office"}, &why)) << why;
  ASSERT_EQ(Program("mfp-port", {"settings", "LprPort=" + std::to_string(port)}).status, 0);
  ASSERT_EQ(Program("mfp-port", {"add", "Queue", "127.0.0.1", "--lpr", "office"}).status, 0);
  AddPrinter("Shared", "VERANTOC5200", "Queue");
  const ToolRun r = Lp({"-d", "Shared", "-q", "-t", "Quarterly report", Text(2)});
  ASSERT_EQ(r.status, 0) << r.err;
  portmon_test::LprngServer::StoredJob job;
  ASSERT_TRUE(lpd.WaitForStoredJob("office", job)) << lpd.Log();
  EXPECT_EQ(PrinterJob(job.data).bands.size(), 2u);
  EXPECT_NE(job.hold["J"].find("Quarterly"), std::string::npos) << job.hold["J"];
}

}  // namespace
