// Helpers of the printer build's dialog tests: what a dialog session takes
// from an installed printer (its language module, model file and model),
// released at the end, and a UI script played over one run of dialogs with
// its pictures kept in the build folder for people to look at.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "ui16/language_module.h"
#include "ui16/xpi.h"
#include "win/files.h"
#include "win/module.h"
#include "win/uiscript.h"
#include "win/windowsx.h"

namespace dialogtest {

// The language module of `nlsPrinter` and the model of `printer`.
struct SessionModel {
  HINSTANCE nls = nullptr;
  HFILE xpi = HFILE_ERROR;
  PRNINFO* info = nullptr;
  SessionModel(const char* nlsPrinter, const char* printer)
      : nls(LoadNLS(nlsPrinter, nullptr)), xpi(OpenXPI(printer)), info(GetXPIinfo(xpi)) {}
  ~SessionModel() {
    if (info) GlobalFreePtr(info);
    if (xpi != HFILE_ERROR) _lclose(xpi);
    if (nls) FreeLibrary(nls);
  }
  SessionModel(const SessionModel&) = delete;
  SessionModel& operator=(const SessionModel&) = delete;
};

// Plays `script` over what `run` opens and answers run's answer; the
// script must play whole.
inline INT_PTR Played(const std::string& script, const std::function<INT_PTR()>& run) {
  std::string error;
  std::unique_ptr<mfp::UiScript> s = mfp::UiScript::Parse(script, &error);
  EXPECT_NE(s, nullptr) << error;
  if (!s) return -2;
  const std::string pictures = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures";
  mkdir(pictures.c_str(), 0700);
  s->SetPictureFolder(pictures);
  mfp::SetDialogDriver(s.get());
  const INT_PTR rc = run();
  mfp::SetDialogDriver(nullptr);
  EXPECT_EQ(s->Error(), "") << script;
  return rc;
}

}  // namespace dialogtest
