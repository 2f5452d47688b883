// Helpers of the job tests: a root with the sample models installed as
// printers (the fax printer a real one, set up by mfp-printer, on which the
// build's cover-page program prints), settings records for them, the
// answers to the destinations sheet (the real rcptthunk16 and rcptdlg32),
// and registry access to the fax values.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "loaded_model.h"
#include "slot_buffer.h"
#include "fax_sheet_answers.h"
#include "faxrec/records.h"
#include "program_run.h"
#include "faxrec/store.h"
#include "ui16/devmode.h"
#include "ui16/filewrap.h"
#include "ui16/xpi.h"
#include "win/handles.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace jobtest {

const char kFaxPrinter[] = "Office Fax";
const char kColourPrinter[] = "Colour Laser";
const char kFaxModelFile[] = "C:\\WINDOWS\\SYSTEM\\VERANTO7140.XPI";
const char kColourModelFile[] = "C:\\WINDOWS\\SYSTEM\\VERANTOC5200.XPI";
const char kCoverMarker[] = "C:\\WINDOWS\\SYSTEM\\coverpage.WM";

using coretest::Packed;

// Model text: a sample model's description with lines added.
inline std::string SampleModelText(const std::string& file) {
  return coretest::ReadFileText(coretest::SourceDir() + "/resources/models/" + file);
}

inline std::vector<uint8_t> CompileModel(const std::string& text) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(xpic::CompileXpi(text, coretest::SourceDir() + "/resources/models", &out, &error)) << error;
  return out;
}

// A model description in another form: the sample's text with `extra`
// lines put in before its strings.
inline std::string ModelWith(const std::string& file, const std::string& extra) {
  std::string text = SampleModelText(file);
  const size_t strings = text.find("\nlanguage ");
  return text.insert(strings == std::string::npos ? text.size() : strings + 1, extra + "\n");
}

class JobRoot : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    system_ = root_ + "/c/WINDOWS/SYSTEM";
    mfp::MakeDirs(system_);
    log_ = root_ + "/sheet.log";
    sheet_ = std::make_unique<mfptest::FaxSheetAnswers>(log_);
    previousDriver_ = mfp::SetDialogDriver(sheet_.get());
    const auto setUp =
        mfp::test::RunBuiltProgram(root_, "mfp-printer", {"add", kFaxPrinter, "VERANTO7140", "--port", "FILE:"});
    ASSERT_EQ(setUp.code, 0) << setUp.out << setUp.err;
    coretest::InstallPrinter(kColourPrinter, "VERANTO C5200", {});
    InstallModel("VERANTO7140.XPI", coretest::SampleModel("VERANTO7140"));
    InstallModel("VERANTOC5200.XPI", coretest::SampleModel("VERANTOC5200"));
    Plan({});
  }
  void TearDown() override {
    mfp::SetDialogDriver(previousDriver_);
    TraceRoot::TearDown();
  }

  void InstallModel(const std::string& name, const std::vector<uint8_t>& bytes) {
    coretest::WriteFileBytes(system_ + "/" + name, bytes.data(), bytes.size());
  }

  // What the next destinations sheets answer: "fax=<number>" lines become
  // persons of the address book that the sheet chooses ("\r" and "\n" in a
  // number stand for those bytes), "result=cancel" cancels the sheet,
  // "cover=<n>" is the cover style the sheet keeps. Each sheet shown logs
  // "sheet <n>".
  void Plan(const std::vector<std::string>& lines) {
    std::vector<std::string> numbers;
    bool cancel = false;
    int claimed = -1, records = -1;
    for (const std::string& l : lines) {
      if (l.rfind("fax=", 0) == 0) {
        numbers.push_back(Unescaped(l.substr(4)));
      } else if (l == "result=cancel") {
        cancel = true;
      } else if (l.rfind("claimed=", 0) == 0) {
        claimed = std::atoi(l.c_str() + 8);
      } else if (l.rfind("records=", 0) == 0) {
        records = std::atoi(l.c_str() + 8);
      } else if (l.rfind("cover=", 0) == 0) {
        auto cover = FaxValue<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT);
        cover.sCOVERPAGESTYLE = SHORT(std::atoi(l.c_str() + 6));
        SetFaxValue(FAX_VALUE_COVERPAGEPOUT, cover);
      } else {
        ADD_FAILURE() << "no such plan line: " << l;
      }
    }
    if (!lines.empty() && std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("cover=", 0) == 0; })) {
      auto cover = FaxValue<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT);
      cover.sCOVERPAGESTYLE = 0;
      SetFaxValue(FAX_VALUE_COVERPAGEPOUT, cover);
    }
    const std::string choose = mfptest::ChooseNumbersFromTheBook(numbers);
    if (claimed >= 0 || records >= 0 || numbers.size() > FAX_MAX_DESTINATIONS) {
      // A sheet whose outcome disagrees with itself ("claimed=<n>" in
      // "CountPout", "records=<n>" in the recipients file) or holds more
      // destinations than the sheet lets one choose: written while the
      // sheet is shown, which is then cancelled.
      sheet_->Answer(mfptest::kCancelSheet, [numbers, claimed, records] {
        COUNTINFO count{};
        count.TotalMember = SHORT(claimed >= 0 ? claimed : int(numbers.size()));
        SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, &count, sizeof count);
        std::vector<USERINFO> users(size_t(records >= 0 ? records : int(numbers.size())));
        for (size_t i = 0; i < users.size() && i < numbers.size(); ++i) {
          std::strncpy(users[i].Fax, numbers[i].c_str(), sizeof users[i].Fax);
          std::snprintf(users[i].UserName, sizeof users[i].UserName, "Person %zu", i);
        }
        WriteRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_DESTINATIONS, users.data(), sizeof(USERINFO), int(users.size()));
      });
      return;
    }
    sheet_->Answer(cancel ? mfptest::kCancelSheet : choose);
  }
  static std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
        out += text[++i] == 'r' ? '\r' : '\n';
      } else {
        out += text[i];
      }
    }
    return out;
  }
  std::string SheetLog() { return coretest::ReadFileText(log_); }

  // A settings record of the fax printer as the fax defaults make it:
  // A4, the cover-page watermark and a blank front cover.
  static QLDEVMODE FaxRecord() {
    QLDEVMODE r = DefaultDevMode;
    std::strcpy(r.dm.dmDeviceName, kFaxPrinter);
    r.dm.dmPaperSize = DMPAPER_A4;
    r.dm.dmDuplex = DMDUP_SIMPLEX;
    DDIGUIINFO& g = r.gui;
    std::strcpy(g.gui_info.tcModelName, "VERANTO 7140");
    std::strcpy(g.gui_info.tcXPIName, kFaxModelFile);
    std::strcpy(g.gui_info.tcDir, "C:\\WINDOWS\\SYSTEM\\Overlays");
    std::strcpy(g.wcWMFileName, kCoverMarker);
    g.sWMResolution = 392;
    g.ulWMType = 0x24;
    g.sWMOnePage = 1;
    g.sFrontCover = 1;
    g.sFrontPaperSize = DMPAPER_A4;
    g.sScale = 1;
    g.sScaleTarget = DMPAPER_A4;
    g.sExceptionInfoOffset = QL_EXCEPTIONINFO_OFFSET;
    g.gui_info.sResolution = 1;
    return r;
  }

  // A settings record of the colour PJL printer: Letter, no covers.
  static QLDEVMODE ColourRecord() {
    QLDEVMODE r = DefaultDevMode;
    std::strcpy(r.dm.dmDeviceName, kColourPrinter);
    r.dm.dmColor = DMCOLOR_COLOR;
    DDIGUIINFO& g = r.gui;
    std::strcpy(g.gui_info.tcModelName, "VERANTO C5200");
    std::strcpy(g.gui_info.tcXPIName, kColourModelFile);
    std::strcpy(g.gui_info.tcDir, "C:\\WINDOWS\\SYSTEM\\Overlays");
    g.ulColorMode = 1;
    g.sScaleTarget = DMPAPER_LETTER;
    g.sInsertPageOffset = QL_EXCEPTIONINFO_OFFSET;
    g.gui_info.sOutputPJLsid = 20;
    return r;
  }

  // The fax values of the current user.
  template <class T>
  static T FaxValue(const char* name) {
    T value{};
    void* block = GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, sizeof(T));
    std::memcpy(&value, block, sizeof(T));
    GlobalFreePtr(block);
    return value;
  }
  template <class T>
  static void SetFaxValue(const char* name, const T& value) {
    ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, &value, sizeof(T)));
  }

  bool Exists(const std::string& rootPath) {
    struct stat st;
    return stat((root_ + "/" + rootPath).c_str(), &st) == 0;
  }

  std::string system_, log_;
  std::unique_ptr<mfptest::FaxSheetAnswers> sheet_;
  mfp::DialogDriver* previousDriver_ = nullptr;
};

}  // namespace jobtest
