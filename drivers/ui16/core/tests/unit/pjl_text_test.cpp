// The PJL job texts: exact texts for the PJL sample model and its variants,
// document and media names that try to break out of their lines, and the
// splice of a PJL file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "job_test_support.h"
#include "ui16/pjl_text.h"

namespace {

using jobtest::JobRoot;
using jobtest::LoadedModel;

const char kVariantModel[] = "C:\\WINDOWS\\SYSTEM\\VARIANT.XPI";

class PjlTextTest : public JobRoot {
 protected:
  std::string Start(const char* docName, const QLDEVMODE& record, const char* model = jobtest::kColourModelFile) {
    LoadedModel m(model);
    EXPECT_NE(m.info, nullptr);
    return m.info ? CreateStartJobPJL(docName, &record, m.info, m.file) : "";
  }
  void Variant(const std::string& extra) {
    InstallModel("VARIANT.XPI", jobtest::CompileModel(jobtest::ModelWith("verantoc5200.xpt", extra)));
  }
};

const char kSampleTail[] =
    "@PJL SET RENDERMODE=COLOR\r\n"
    "@PJL SET RESOLUTION=600\r\n"
    "@PJL SET OUTBIN=UPPER\r\n"
    "@PJL SET ECONOMODE=OFF\r\n"
    "@PJL SET RET=OFF\r\n"
    "@PJL SET EDGETOEDGE=OFF\r\n";

TEST_F(PjlTextTest, SampleModelTexts) {
  struct Case {
    const char* name;
    const char* doc;
    std::function<void(QLDEVMODE&)> change;
    std::string expected;
  };
  static const std::string longName(200, 'x');
  const std::vector<Case> cases = {
      {"plain", "Report", [](QLDEVMODE&) {}, std::string("@PJL JOB NAME=\"Report\"\r\n") + kSampleTail},
      {"no document name", nullptr, [](QLDEVMODE&) {}, kSampleTail},
      {"quotes and line breaks", "Q3 \"final\"\r\n@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\SECRET.TXT\r\n",
       [](QLDEVMODE&) {},
       std::string("@PJL JOB NAME=\"Q3 final@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\SECRET.TXT\"\r\n") + kSampleTail},
      {"control characters", "a\tb\x1b" "c\x7f" "d\xe9", [](QLDEVMODE&) {},
       std::string("@PJL JOB NAME=\"abcd\xe9\"\r\n") + kSampleTail},
      {"long name", longName.c_str(), [](QLDEVMODE&) {},
       "@PJL JOB NAME=\"" + std::string(PJL_JOB_NAME_MAX, 'x') + "\"\r\n" + kSampleTail},
      {"monochrome", "R",
       [](QLDEVMODE& r) { r.dm.dmColor = DMCOLOR_MONOCHROME; },
       "@PJL JOB NAME=\"R\"\r\n@PJL SET RENDERMODE=GRAYSCALE\r\n@PJL SET RESOLUTION=600\r\n"
       "@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=OFF\r\n@PJL SET RET=OFF\r\n@PJL SET EDGETOEDGE=OFF\r\n"},
      {"chosen values and edge to edge", "R",
       [](QLDEVMODE& r) {
         r.gui.sEdgeToEdge = 1;
         r.gui.gui_info.sPJLValueIndex[0] = 1;
         r.gui.gui_info.sPJLValueIndex[1] = 3;
         r.gui.gui_info.sOutputPJLsid = 22;
         r.gui.ulResolution = 1200;
       },
       "@PJL JOB NAME=\"R\"\r\n@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=1200\r\n"
       "@PJL SET OUTBIN=LOWER\r\n@PJL SET ECONOMODE=ON\r\n@PJL SET RET=DARK\r\n@PJL SET EDGETOEDGE=ON\r\n"},
      {"value index outside the option's rows", "R",
       [](QLDEVMODE& r) {
         r.gui.gui_info.sPJLValueIndex[1] = 400;
         r.gui.gui_info.sOutputPJLsid = 0;
       },
       "@PJL JOB NAME=\"R\"\r\n@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n"
       "@PJL SET ECONOMODE=OFF\r\n@PJL SET EDGETOEDGE=OFF\r\n"},
  };
  // A file the injected splice line names: it must stay unread and in place.
  coretest::WriteFileBytes(system_ + "/SECRET.TXT", "secret", 6);
  for (const Case& c : cases) {
    QLDEVMODE r = ColourRecord();
    c.change(r);
    std::string text = Start(c.doc, r);
    EXPECT_EQ(text, c.expected) << c.name;
    std::string spliced;
    file2pjl(text, spliced);
    EXPECT_EQ(text, c.expected) << c.name << " (after the splice)";
    EXPECT_EQ(spliced, "") << c.name;
  }
  EXPECT_TRUE(Exists("c/WINDOWS/SYSTEM/SECRET.TXT"));
}

TEST_F(PjlTextTest, ModelFeaturesGiveDisplayDataModeMediaAndInstalledOptions) {
  Variant(
      "native-options 0x4\ngui-features 0x3\n"
      "pjl-option name=701 pjl=30 option=0x10\npjl-value name=702 pjl=32\npjl-value name=703 pjl=33");
  struct Case {
    const char* name;
    const char* media;
    DWORD installed;
    std::string expected;
    SHORT index = 0;  // a media index written over the name's first bytes
  };
  const std::string head = "@PJL JOB DISPLAY=\"R\"\r\n@PJL SET RENDERMODE=COLOR\r\n@PJL SET DATAMODE=COLOR\r\n"
                           "@PJL SET RESOLUTION=600\r\n";
  const std::string options = "@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=OFF\r\n@PJL SET RET=OFF\r\n"
                              "@PJL SET EDGETOEDGE=OFF\r\n";
  const std::vector<Case> cases = {
      {"no media", "", 0, head + "@PJL SET MEDIATYPE=PLAINORRECYCLED\r\n" + options},
      {"media in capitals", "plain", 0, head + "@PJL SET MEDIATYPE=PLAIN\r\n" + options},
      {"media that breaks its line", "th\r\n@PJL \"x\"", 0, head + "@PJL SET MEDIATYPE=TH@PJL X\r\n" + options},
      {"installed option", "glossy", 0x10, head + "@PJL SET MEDIATYPE=GLOSSY\r\n" + options + "@PJL SET QTY=OFF\r\n"},
      {"media index: the row the pages use too", "plain", 0, head + "@PJL SET MEDIATYPE=THICK\r\n" + options, 2},
      {"media index outside the rows", "", 0, head + "@PJL SET MEDIATYPE=PLAINORRECYCLED\r\n" + options, 6},
  };
  for (const Case& c : cases) {
    QLDEVMODE r = ColourRecord();
    std::strncpy(r.gui.cMediaType, c.media, sizeof r.gui.cMediaType);
    if (c.index) r.gui.sMediaTypeIndex = c.index;
    r.gui.gui_info.DeviceInfo.dwOptions = c.installed;
    EXPECT_EQ(Start("R", r, kVariantModel), c.expected) << c.name;
  }

  // A media name that fills all 16 bytes runs into the next field but is
  // read no further.
  QLDEVMODE r = ColourRecord();
  std::memset(r.gui.cMediaType, 'm', sizeof r.gui.cMediaType);
  std::strcpy(r.gui.cFrontMedia, "ZZZ");
  EXPECT_NE(Start("R", r, kVariantModel).find("@PJL SET MEDIATYPE=" + std::string(16, 'M') + "\r\n"),
            std::string::npos);
}

TEST_F(PjlTextTest, AModelWithoutColourDestinationOrOptionsGivesJobResolutionAndMediaLines) {
  std::string text = jobtest::SampleModelText("verantoc5200.xpt");
  std::string plain;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    if (line.rfind("color-mode", 0) == 0)
      plain += "color-mode 0\n";
    else if (line.rfind("pjl-option", 0) != 0 && line.rfind("pjl-value", 0) != 0)
      plain += line;
    at = end;
  }
  const size_t strings = plain.find("\nlanguage ");
  ASSERT_NE(strings, std::string::npos);
  plain.insert(strings + 1, "gui-features 0x1\n");
  InstallModel("VARIANT.XPI", jobtest::CompileModel(plain));
  QLDEVMODE r = ColourRecord();
  r.gui.gui_info.sOutputPJLsid = 0;
  EXPECT_EQ(Start("R", r, kVariantModel),
            "@PJL JOB NAME=\"R\"\r\n@PJL SET RESOLUTION=600\r\n@PJL SET MEDIATYPE=PLAINORRECYCLED\r\n");
}

TEST_F(PjlTextTest, PostScriptWithoutPjlAndTheEndTexts) {
  InstallModel("VERANTOP4100.XPI", coretest::SampleModel("VERANTOP4100"));
  QLDEVMODE r = ColourRecord();
  r.gui.sNoPJL = 1;
  LoadedModel ps("C:\\WINDOWS\\SYSTEM\\VERANTOP4100.XPI");
  ASSERT_NE(ps.info, nullptr);
  EXPECT_EQ(CreateStartJobPJL("Doc", &r, ps.info, ps.file), "%!PS-Adobe-3.0\r\n");
  EXPECT_EQ(CreateEndJobPJL(&r, ps.info), "");
  r.gui.sNoPJL = 0;
  EXPECT_EQ(CreateStartJobPJL("Doc", &r, ps.info, ps.file).rfind("@PJL JOB NAME=\"Doc\"\r\n", 0), 0u);
  EXPECT_EQ(CreateEndJobPJL(&r, ps.info), "@PJL EOJ\r\n");
  LoadedModel colour(jobtest::kColourModelFile);
  r.gui.sNoPJL = 1;  // only PostScript drops the PJL
  EXPECT_EQ(CreateEndJobPJL(&r, colour.info), "@PJL EOJ\r\n");
}

TEST_F(PjlTextTest, SpliceReplacesItsLineByTheFileOfTheDriversFolder) {
  const std::string tenBytes = "0123456789";
  struct Case {
    const char* name;
    std::string text;
    const char* file;  // made before the splice (root path), or null
    std::string expected;
    bool spliced;
    const char* trace;
  };
  const std::string line = "@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\SPLICE.PJL";
  const std::vector<Case> cases = {
      {"CR LF", "A\r\n" + line + "\r\nB\r\n", "c/WINDOWS/SYSTEM/SPLICE.PJL", "A\r\n" + tenBytes + "B\r\n", true,
       "   Adding PJL from 'C:\\WINDOWS\\SYSTEM\\SPLICE.PJL'.  size=10\n"},
      {"LF CR", line + "\n\rB", "c/WINDOWS/SYSTEM/SPLICE.PJL", tenBytes + "B", true, nullptr},
      {"missing file", "A\r\n" + line + "\r\nB\r\n", nullptr, "A\r\nB\r\n", false,
       "ERROR: _open(C:\\WINDOWS\\SYSTEM\\SPLICE.PJL) failed in file2pjl\n"},
      {"no line feed", "A\r\n" + line, "c/WINDOWS/SYSTEM/SPLICE.PJL", "A\r\n" + line, false,
       "ERROR: PJL not properly terminated (missing \\n).\n"},
      {"no carriage return", line + "\nB", "c/WINDOWS/SYSTEM/SPLICE.PJL", line + "\nB", false,
       "ERROR: PJL not properly terminated (missing \\r).\n"},
      {"another folder", "A\r\n@PJL SET QLPJLFILE=C:\\TEMP\\SPLICE.PJL\r\nB", "c/TEMP/SPLICE.PJL", "A\r\nB", false,
       "ERROR: PJL file C:\\TEMP\\SPLICE.PJL is not in the driver's folder\n"},
      {"climbing out", "@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\..\\SPLICE.PJL\r\nB", "c/WINDOWS/SPLICE.PJL", "B",
       false, nullptr},
      {"not at a line start", "@PJL JOB NAME=\"x" + line + "\"\r\n", "c/WINDOWS/SYSTEM/SPLICE.PJL",
       "@PJL JOB NAME=\"x" + line + "\"\r\n", false, nullptr},
  };
  for (const Case& c : cases) {
    if (c.file) coretest::WriteFileBytes(root_ + "/" + c.file, tenBytes.data(), tenBytes.size());
    std::string text = c.text, spliced;
    file2pjl(text, spliced);
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(spliced, c.spliced ? "C:\\WINDOWS\\SYSTEM\\SPLICE.PJL" : "") << c.name;
    if (c.trace) {
      EXPECT_TRUE(Traced(c.trace)) << c.name;
    }
    // Nothing is deleted by the splice itself.
    if (c.file) {
      EXPECT_TRUE(Exists(c.file)) << c.name;
    }
    DeleteSplicedFile(spliced);
    if (c.file) {
      EXPECT_EQ(Exists(c.file), !c.spliced) << c.name;
      std::remove((root_ + "/" + c.file).c_str());
    }
  }

  // A link in the driver's folder is not followed out of it.
  coretest::WriteFileBytes(root_ + "/c/TEMP/OUTSIDE.PJL", tenBytes.data(), tenBytes.size());
  ASSERT_EQ(symlink((root_ + "/c/TEMP/OUTSIDE.PJL").c_str(), (system_ + "/LINK.PJL").c_str()), 0);
  std::string text = "@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\LINK.PJL\r\nB", spliced;
  file2pjl(text, spliced);
  EXPECT_EQ(text, "B");
  EXPECT_EQ(spliced, "");
  EXPECT_TRUE(Exists("c/TEMP/OUTSIDE.PJL"));
}

TEST(PjlSafeTextTest, StripsAndBounds) {
  EXPECT_EQ(PjlSafeText("a\"b\r\nc", 100, 100), "abc");
  EXPECT_EQ(PjlSafeText("abcdef", 3, 100), "abc");  // the field ends first
  EXPECT_EQ(PjlSafeText("abcdef", 100, 2), "ab");
  EXPECT_EQ(PjlSafeText(nullptr, 100, 100), "");
}

}  // namespace
