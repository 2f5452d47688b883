// A session whose dialogs a UI script plays (ShowUI TRUE): the script, the
// profile the source writes, and the end of the session.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "session_fixture.h"
#include "win/dialog.h"
#include "win/profile.h"
#include "win/uiscript.h"

namespace mfp::test {

class DialogSession : public OpenSession {
 protected:
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    OpenSession::TearDown();
  }
  // Plays `text` as the user's part of the next dialogs; pictures go to
  // $MFP_TEST_PICTURES when set.
  void Script(const std::string& text) {
    std::string error;
    script_ = mfp::UiScript::Parse(text, &error);
    ASSERT_TRUE(script_) << error;
    const char* pictures = std::getenv("MFP_TEST_PICTURES");
    script_->SetPictureFolder(pictures ? pictures : root_);
    mfp::SetDialogDriver(script_.get());
  }
  std::string Profile(const char* key) {
    char value[32] = "";
    GetPrivateProfileStringA("VERANTO 7140", key, "", value, sizeof value, "UAXXXX.INI");
    return value;
  }
  int ProfileInt(const char* key) { return std::atoi(Profile(key).c_str()); }
  std::string Temp(const std::string& name) const { return root_ + "/c/TEMP/" + name; }
  void EndSession() {
    ASSERT_EQ(dsm_.DisableSource(), TWRC_SUCCESS);
    ASSERT_EQ(dsm_.CloseSource(), TWRC_SUCCESS);
  }

  std::unique_ptr<mfp::UiScript> script_;
};

}  // namespace mfp::test
