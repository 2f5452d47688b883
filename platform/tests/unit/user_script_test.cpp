// UI scripts: malformed scripts name their line; a script answers the
// modal dialogs it names and leaves the others to their default answer;
// a statement that cannot be played cancels, never hangs.
#include <memory>
#include <string>

#include "dialog_test_support.h"
#include "user_test_support.h"
#include "win/uiscript.h"

namespace {

using mfp::test::Behaviour;
using mfp::test::TemplateBuilder;
using mfp::test::SettingsTemplate;
using mfp::test::TestDialogProc;
using mfp::test::UserFixture;
using namespace mfp::test::settings_ids;

// Plays UI scripts against real modal dialogs and compares the dialog's result, what its procedure
// recorded and the script's error text. A script is parsed first, then installed as the dialog
// driver while the dialog runs, and the driver is put back before the script goes away. Error() is
// read after the run, since statements left unplayed are reported there as well. Once a statement
// fails, the script cancels that dialog and every later one it drives.
class ScriptTest : public UserFixture {
 protected:
  // Runs the settings dialog once under a script; answers its result.
  INT_PTR Run(mfp::UiScript& script, Behaviour& b) {
    // SetDialogDriver answers the driver it replaces, so the earlier one can be restored after the
    // run.
    mfp::DialogDriver* before = mfp::SetDialogDriver(&script);
    std::vector<BYTE> t = SettingsTemplate();
    // Returns only when the dialog has ended, so passing the address of `b` through lParam is
    // sound for the whole run.
    INT_PTR r = DialogBoxIndirectParamA(nullptr, t.data(), nullptr, TestDialogProc, reinterpret_cast<LPARAM>(&b));
    mfp::SetDialogDriver(before);
    return r;
  }
  static std::unique_ptr<mfp::UiScript> Parse(const std::string& text) {
    std::string error;
    std::unique_ptr<mfp::UiScript> s = mfp::UiScript::Parse(text, &error);
    EXPECT_NE(s, nullptr) << error;
    return s;
  }
};

TEST_F(ScriptTest, MalformedScriptsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"dialog \"A\"\npress 1\n", "line 2: \"press\" is not a statement"},
      {"click\n", "line 1: click takes 1 value(s), not 0"},
      {"# note\n\nset 101\n", "line 3: set takes 2 value(s), not 1"},
      {"click abc\n", "line 1: \"abc\" is not a control id"},
      {"click 70000\n", "line 1: \"70000\" is not a control id"},
      {"set 101 Anna\n", "line 1: set takes its text in quotes"},
      {"key 101 f1\n", "line 1: \"f1\" is not a key"},
      {"expect-text 101 \"open\n", "line 1: a text is not closed"},
      {"dialog Settings\n", "line 1: \"Settings\" is neither a caption in quotes nor a template id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(mfp::UiScript::Parse(c.text, &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // A file that cannot be read is reported the same way as a malformed script: a null result and a
  // text in `error`.
  EXPECT_EQ(mfp::UiScript::Load("/nonexistent/script.ui", &error), nullptr);
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(ScriptTest, AScriptAnswersTheDialogItNames) {
  auto script = Parse(
      "dialog \"Settings\"   # the caption, in quotes\n"
      "expect-text 101 \"Anna\"\n"
      "set 101 \"Zo\xc3\xab\"          # UTF-8 in the script, Windows-1252 in the dialog\n"
      "type 101 \"!\"\n"
      "check 103\n"
      "click 106\n"
      "expect-checked 106\n"
      "expect-unchecked 105\n"
      "expect-enabled OK\n"
      "expect-shown 101\n"
      "click OK\n");
  Behaviour b;
  EXPECT_EQ(Run(*script, b), 42);
  EXPECT_EQ(script->Error(), "");
  EXPECT_TRUE(script->Finished());
  // "set" replaces "Anna" with the name, whose UTF-8 bytes C3 AB become the single byte EB, and
  // "type" then adds "!" at the end.
  EXPECT_EQ(b.nameAtOk, "Zo\xeb!");
}

TEST_F(ScriptTest, DialogsTheScriptDoesNotNameTakeTheirDefault) {
  // The first run is not "Other": it takes its default button; the script
  // then reports the dialog that never came.
  auto script = Parse("dialog \"Other\"\nclick CANCEL\n");
  Behaviour b;
  // 42 is the result of OK, not of Cancel, which shows that the click meant for "Other" was not
  // played on this dialog.
  EXPECT_EQ(Run(*script, b), 42);
  EXPECT_EQ(script->Error(), "line 1: not played (its dialog never came)");
  // A script whose statements are done leaves the rest to the default.
  auto shortScript = Parse("set 101 \"Eve\"\n");
  Behaviour b2;
  EXPECT_EQ(Run(*shortScript, b2), 42);
  // The script ran out after its one statement, and the default button then took the text it had
  // set.
  EXPECT_EQ(b2.nameAtOk, "Eve");
  EXPECT_EQ(shortScript->Error(), "");
}

TEST_F(ScriptTest, StatementsThatCannotBePlayedCancelTheDialogAndTheRest) {
  // Each script fails at the line its error names. In the second, "set" succeeds and "check" then
  // fails because 101 is an edit.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"click 999\n", "line 1: dialog \"Settings\" has no control 999"},
      {"set 101 \"x\"\ncheck 101\n", "line 2: control 101 is not a check box or radio button"},
      {"click 101\n", "line 1: control 101 is not a button"},
      {"expect-text 101 \"Bob\"\n", "line 1: control 101 shows \"Anna\", not \"Bob\""},
      {"expect-checked 103\n", "line 1: control 103 is not checked"},
      {"expect-disabled 101\n", "line 1: control 101 is enabled"},
      {"expect-hidden 101\n", "line 1: control 101 is shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto script = Parse(c.text);
    Behaviour b;
    EXPECT_EQ(Run(*script, b), IDCANCEL);
    EXPECT_EQ(script->Error(), c.error);
    // A later dialog is cancelled too: nothing is answered after a failure.
    Behaviour later;
    // The same script drives a second dialog. Its nameAtOk stays empty because the OK path never
    // ran.
    EXPECT_EQ(Run(*script, later), IDCANCEL);
    EXPECT_EQ(later.nameAtOk, "");
  }
}

}  // namespace

namespace {

// A dialog of one drop-list combo that notes its selection changes.
std::vector<WPARAM>* comboNotes = nullptr;
// Writes through comboNotes unchecked, so a test must point it at a list before the dialog is
// made.
INT_PTR CALLBACK ComboDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The order added fixes the indexes the cases rely on: A4 is 0, Letter 1, Legal 2.
    for (const char* t : {"A4", "Letter", "Legal"})
      SendDlgItemMessageA(dialog, 30, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == 30) comboNotes->push_back(HIWORD(wParam));
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // Adding 100 puts the selected index into the result and keeps it apart from IDCANCEL, which
    // is 2: "Legal" gives 102. Only OK ends the dialog here, so an IDCANCEL result comes from the
    // driver.
    EndDialog(dialog, 100 + SendDlgItemMessageA(dialog, 30, CB_GETCURSEL, 0, 0));
  }
  return message == WM_COMMAND;
}

TEST_F(ScriptTest, SelectChoosesListItemsByIndexOrText) {
  // The valid indexes are 0 to 2, so 3 names no item, and control 1 is the OK button, which has no
  // list.
  struct Case {
    const char* script;
    INT_PTR result;
    const char* error;
  } cases[] = {
      {"select 30 \"Legal\"\nexpect-text 30 \"Legal\"\nclick OK\n", 102, ""},
      {"select 30 1\nclick OK\n", 101, ""},
      {"select 30 \"Tabloid\"\n", IDCANCEL, "line 1: control 30 has no item \"Tabloid\""},
      {"select 30 3\n", IDCANCEL, "line 1: control 30 has no item 3"},
      {"select 1 0\n", IDCANCEL, "line 1: control 1 is not a list or combo box"},
  };
  std::vector<BYTE> t = TemplateBuilder("Paper", 120, 60)
                            .Item({"combobox", 30, 5, 5, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""})
                            .Item({"button", IDOK, 5, 40, 40, 14, BS_DEFPUSHBUTTON, "OK"})
                            .Bytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<WPARAM> notes;
    comboNotes = &notes;
    auto script = Parse(c.script);
    mfp::SetDialogDriver(script.get());
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, t.data(), nullptr, ComboDialogProc, 0), c.result);
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(script->Error(), c.error);
    // A select has to look like a user's choice: focus first, then one CBN_SELCHANGE, which
    // CB_SETCURSEL alone would not send. Failed cases are judged by their error only.
    if (!*c.error) {
      EXPECT_EQ(notes, (std::vector<WPARAM>{CBN_SETFOCUS, CBN_SELCHANGE}));
    }
    // `notes` ends with this pass of the loop, so the pointer must not outlive it.
    comboNotes = nullptr;
  }
}

}  // namespace

namespace {

TEST_F(ScriptTest, PicturesAreWrittenIntoThePictureFolder) {
  std::string error;
  // A name with a path in it is refused while parsing, before any dialog is shown.
  EXPECT_EQ(mfp::UiScript::Parse("picture \"../x.png\"\n", &error), nullptr);
  EXPECT_EQ(error, "line 1: picture takes a bare file name in quotes");
  auto script = Parse("picture \"before.png\"\nset 101 \"Zed\"\npicture \"after.png\"\nclick OK\n");
  // Set before the run, because pictures are written while the statements are played.
  script->SetPictureFolder(root_);
  Behaviour b;
  EXPECT_EQ(Run(*script, b), 42);
  EXPECT_EQ(script->Error(), "");
  for (const char* name : {"/before.png", "/after.png"}) {
    FILE* f = std::fopen((root_ + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    // A PNG file begins with a byte that is not a letter, followed by "PNG", so the "P" stands at
    // index 1.
    EXPECT_EQ(magic[1], 'P');
    std::fclose(f);
  }
  auto missing = Parse("picture \"x.png\"\n");
  // The missing folder goes unnoticed until the picture is written, so the failure cancels the
  // dialog like any other failed statement.
  missing->SetPictureFolder(root_ + "/no/such/folder");
  Behaviour b2;
  EXPECT_EQ(Run(*missing, b2), IDCANCEL);
  EXPECT_EQ(missing->Error(), "line 1: the picture \"x.png\" cannot be written");
}

}  // namespace
