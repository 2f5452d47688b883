// The context-help table covers every control of every page and dialog of
// the printer build: each template of the language module is opened and
// each of its controls looked up; the table itself ends with its zero pair
// and gives each control one topic. The watermark and overlay dialogs on a
// sheet's state ask the sheet's help file for a control's topic.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "dialog_parts.h"
#include "language_module_support.h"
#include "sheet_support.h"
#include "template_window_support.h"
#include "watermark_dialogs.h"
#include "win/dialog.h"
#include "win/prsht.h"

namespace {

BOOL CALLBACK Collect(HWND child, LPARAM data) {
  reinterpret_cast<std::vector<int>*>(data)->push_back(GetDlgCtrlID(child));
  return TRUE;
}

class HelpTableTest : public langtest::LanguageModuleRoot {
 protected:
  // The control ids of template `id`, opened as a page of a sheet or as a
  // dialog of its own.
  std::vector<int> Controls(int id, bool page) {
    templatetest::OpenedTemplate opened;
    templatetest::OpenTemplate(module_, id, page, &opened);
    std::vector<int> ids;
    EXPECT_NE(opened.window, nullptr) << "template " << id;
    if (opened.window) EnumChildWindows(opened.window, Collect, reinterpret_cast<LPARAM>(&ids));
    return ids;
  }
};

TEST_F(HelpTableTest, EveryControlOfEveryPageAndDialogHasOneTopic) {
  std::map<DWORD, DWORD> topics;
  size_t pairs = 0;
  for (; Help_IDs[2 * pairs] != 0; ++pairs) {
    const DWORD control = Help_IDs[2 * pairs], topic = Help_IDs[2 * pairs + 1];
    EXPECT_NE(topic, 0u) << "control " << control;
    EXPECT_TRUE(topics.emplace(control, topic).second) << "control " << control << " listed twice";
  }
  EXPECT_EQ(Help_IDs[2 * pairs + 1], 0u) << "the table ends with a zero pair";

  const struct {
    int id;
    bool page;
  } templates[] = {
      // The pages.
      {8001, true}, {1001, true}, {1060, true}, {8003, true}, {1030, true}, {1051, true}, {1080, true},
      // The dialogs: font substitution; watermarks, their editors and type;
      // overlays, properties, creation and folder; more colour and colour
      // correction; Settings result and apply question; expert editor;
      // message and about; cover sheets; custom sizes; easy-set confirmations.
      {1032, false}, {1040, false}, {1041, false}, {1043, false}, {1045, false}, {1070, false}, {1071, false},
      {1072, false}, {1073, false}, {1062, false}, {1063, false}, {1064, false}, {1081, false}, {1082, false},
      {3000, false}, {1090, false}, {1099, false}, {8007, false}, {1010, false}, {8008, false}, {8009, false},
  };
  for (const auto& t : templates) {
    const std::vector<int> ids = Controls(t.id, t.page);
    EXPECT_FALSE(ids.empty()) << "template " << t.id;
    for (int id : ids)
      if (id > 0 && id != IDOK && id != IDCANCEL && id != 0xFFFF)
        EXPECT_EQ(topics.count(DWORD(id)), 1u) << "template " << t.id << ": control " << id << " has no help topic";
  }
}

class DialogHelpTest : public sheettest::PrinterSheetRoot {};

// F1 and the context menu over a control of each dialog: WinHelp with the
// sheet's help file, the table and the control; the watermark dialogs
// close the help when they end.
TEST_F(DialogHelpTest, TheWatermarkAndOverlayDialogsAskForTheirControlsTopics) {
  QLDEVMODE record = Defaults(prnjob::kImagePrinter);
  PROMPT* p = GetPrompt(&record, &record);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->tcHelpFile[0], '\0');
  WATERMARKSHEET* watermarks = WatermarkPartOf(p);
  watermarks->sParam = watermarks->sNumWatermarks;  // the editors work on the new record
  void* overlays = OverlayPartOf(p);
  const struct {
    int templateId;
    DLGPROC proc;
    void* part;
    int control;
  } cases[] = {
      {1040, GUIWATERMARKSDLGPROC, watermarks, 1405},
      {1041, GUIEDITWATERMARKDLGPROC, watermarks, 1507},
      {1043, GUIEDITIMAGEWATERMARKDLGPROC, watermarks, 1514},
      {1045, GUIWATERMARKTYPEDLGPROC, watermarks, 1202},
      {1070, GUIOVERLAYSDLGPROC, overlays, 1343},
      {1073, GUIOVERLAYDIRDLGPROC, overlays, 1527},
  };
  const std::string log = root_ + "/run/winhelp.log";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    HWND dialog = CreateDialogParamA(p->hResource, MAKEINTRESOURCEA(c.templateId), nullptr, c.proc,
                                     reinterpret_cast<LPARAM>(c.part));
    ASSERT_NE(dialog, nullptr);
    HWND control = GetDlgItem(dialog, c.control);
    ASSERT_NE(control, nullptr);
    unlink(log.c_str());
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = c.control;
    info.hItemHandle = control;
    SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageA(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), 0);
    const std::string asked = coretest::ReadFileText(log);
    const std::string target = "control=" + std::to_string(c.control);
    EXPECT_NE(asked.find("command=0x000c"), std::string::npos) << asked;
    EXPECT_NE(asked.find("command=0x000a"), std::string::npos) << asked;
    EXPECT_NE(asked.find(std::string("file=\"") + p->tcHelpFile), std::string::npos) << asked;
    EXPECT_NE(asked.find(target), std::string::npos) << asked;
    unlink(log.c_str());
    DestroyWindow(dialog);
    // A watermark dialog closes the help it opened.
    if (c.part == watermarks) EXPECT_NE(coretest::ReadFileText(log).find("command=0x0002"), std::string::npos);
  }
  FreePrompt(p);
}

}  // namespace
