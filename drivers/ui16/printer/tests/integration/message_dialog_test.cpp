// The one message dialog (template 1090) over the language module, shown
// for each message id on a scratch state and answered by a UI script: its
// caption, the four lines or the language module's line in 1916, the
// buttons each message keeps, and what each button answers (Escape, the
// dialog's cancel as the close box sends it, answers 1 like the confirming
// buttons). F1 and the context menu on the scratch state ask the help
// file it was given for the control's topic, as on the sheet.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "help_asking_support.h"
#include "language_module_support.h"
#include "ui16/sheet_message.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/uiscript.h"

namespace {

class MessageDialogTest : public langtest::LanguageModuleRoot {};

TEST_F(MessageDialogTest, EachMessageShowsItsTextsAndButtons) {
  const std::string oneButton = "expect-shown 1732\nexpect-hidden 1702\nexpect-hidden 1703\n";
  const std::string twoButtons =
      "expect-hidden 1732\nexpect-shown 1702\nexpect-text 1702 \"OK\"\nexpect-shown 1703\nexpect-text 1703 \"Cancel\"\n";
  const struct {
    const char* what;
    int message, text;
    std::string script;
    int answer;
  } cases[] = {
      {"settings conflict", MSG_SETTINGS_CONFLICT, 0,
       "dialog \"Settings Conflict\"\nexpect-text 1921 \"The settings conflict with each other.\"\n"
       "expect-text 1923 \"the page it belongs to.\"\nexpect-hidden 1916\n" + oneButton + "click 1732\n",
       1},
      {"fixed lines without a model text", MSG_MODEL_TEXT, 0,
       "dialog \"Invalid Settings\"\nexpect-text 1921 \"These settings cannot be used together.\"\n"
       "expect-text 1922 \"Please change the paper, source, media\"\nexpect-hidden 1916\n" + oneButton +
           "key 1732 escape\n",
       1},
      {"a line of the language module", MSG_MODEL_TEXT, -2459,
       "dialog \"Invalid Settings\"\nexpect-shown 1916\nexpect-text 1916 "
       "\"The watermark could not be made or does not fit the settings; documents print without it.\"\n"
       "expect-hidden 1921\nexpect-hidden 1924\n" + oneButton + "click 1732\n",
       1},
      {"thin outline, OK", MSG_THIN_OUTLINE, 0,
       "dialog \"Watermark Outline\"\nexpect-text 1921 \"The outline is too thin to print well\"\n" + twoButtons +
           "click 1702\n",
       0},
      {"overlay refused", MSG_OVERLAY_REFUSED, 0,
       "dialog \"Overlays cannot be made for this printer.\"\nexpect-text 1921 \"An overlay cannot be made now.\"\n"
       "expect-text 1922 \"Overlays are made from a document\"\n" + oneButton + "click 1732\n",
       1},
      {"font changed, Cancel", MSG_FONT_CHANGED, 0,
       "dialog \"Watermark Font\"\nexpect-text 1921 \"The watermark maker had to draw this\"\n" + twoButtons +
           "click 1703\n",
       1},
      {"an unknown message", 1234, 0, "dialog 1090\nexpect-text 1921 \"\"\nexpect-hidden 1916\nkey 1732 escape\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::unique_ptr<mfp::UiScript> script = mfp::UiScript::Parse(c.script, &error);
    ASSERT_NE(script, nullptr) << error;
    mfp::SetDialogDriver(script.get());
    const int answer = ShowLanguageMessage(nullptr, module_, nullptr, c.message, c.text);
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(script->Error(), "");
    EXPECT_EQ(answer, c.answer);
  }
  // Without a language module there is no dialog to show.
  EXPECT_EQ(ShowLanguageMessage(nullptr, nullptr, nullptr, MSG_OVERLAY_REFUSED, 0), -1);
}

TEST_F(MessageDialogTest, HelpOnAScratchStateAsksTheGivenFileForTheControlsTopic) {
  const char* file = "C:\\WINDOWS\\SYSTEM\\DRVML.HLP>standard";
  const struct {
    int message, text;
    const char* caption;
  } cases[] = {
      {MSG_OVERLAY_REFUSED, 0, "Overlays cannot be made for this printer."},
      {MSG_MODEL_TEXT, -2459, "Invalid Settings"},
  };
  const std::string log = root_ + "/run/winhelp.log";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::string error;
    const std::unique_ptr<mfp::UiScript> script = mfp::UiScript::Parse("click 1732\n", &error);
    ASSERT_NE(script, nullptr) << error;
    helptest::HelpAsking user(script.get(), c.caption, 1732);
    unlink(log.c_str());
    mfp::SetDialogDriver(&user);
    EXPECT_EQ(ShowLanguageMessage(nullptr, module_, file, c.message, c.text), 1);
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(script->Error(), "");
    EXPECT_TRUE(user.Asked());
    const std::string asked = coretest::ReadFileText(log);
    EXPECT_TRUE(helptest::AskedForTopic(asked, file, 1732)) << asked;
  }
}

}  // namespace
