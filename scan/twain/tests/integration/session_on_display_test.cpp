// The scan dialogs on a real X server (a private Xvfb) with no UI script:
// the source's own loop inside MSG_ENABLEDS waits for the person, who
// clicks through the X server, instead of pressing the default button.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "image_files.h"
#include "session_fixture.h"
#include "win/dialog.h"
#include "win/display.h"
#include "win/user.h"
#include "x_person.h"

namespace {

using mfp::test::XPerson;

constexpr int kClose = 2, kScan = 718;
// The settings dialog's caption: a blank and the model name (the preview
// window has the name alone).
constexpr const char* kSettingsCaption = " VERANTO 7140";

// One X server for the program: the display is chosen once per process.
class XServer : public ::testing::Environment {
 public:
  void SetUp() override {
    try {
      server_ = std::make_unique<mfp::test::Xvfb>();
      setenv("DISPLAY", server_->Name().c_str(), 1);
      unsetenv("MFP_HEADLESS");
    } catch (const std::exception& e) {
      failure_ = e.what();
    }
  }
  void TearDown() override { server_.reset(); }
  static std::string Name() { return instance->server_ ? instance->server_->Name() : ""; }
  static std::string Failure() { return instance->failure_; }
  static XServer* instance;

 private:
  std::unique_ptr<mfp::test::Xvfb> server_;
  std::string failure_;
};
XServer* XServer::instance = static_cast<XServer*>(::testing::AddGlobalTestEnvironment(new XServer));

class DialogsOnDisplay : public mfp::test::OpenSession {
 protected:
  void SetUp() override {
    if (XServer::Name().empty()) GTEST_SKIP() << "no Xvfb: " << XServer::Failure();
    OpenSession::SetUp();
    ASSERT_TRUE(mfp::DisplayActive()) << "the X11 backend did not open " << XServer::Name();
    person_ = std::make_unique<XPerson>(XServer::Name());
  }
  void TearDown() override {
    if (acting_.joinable()) acting_.join();
    person_.reset();
    if (!XServer::Name().empty()) OpenSession::TearDown();
  }
  // The person waits until the settings dialog is painted on the screen,
  // then clicks its button `id`; `shown` tells whether it came.
  void ClickWhenShown(int id, bool& shown) {
    acting_ = std::thread([this, id, &shown] {
      Window x = person_->WaitForWindow(kSettingsCaption);
      HWND settings = FindWindowA(nullptr, kSettingsCaption);
      shown = x && settings;
      if (!shown) return;
      person_->WaitForPaint(x, 2, 2);
      RECT r;
      GetWindowRect(GetDlgItem(settings, id), &r);
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ScreenToClient(settings, &p);
      person_->Click(x, p.x, p.y);
    });
  }
  // The centre of control `id` of `dialog` in its X window `x`, clicked.
  void ClickIn(Window x, HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(dialog, &p);
    person_->Click(x, p.x, p.y);
  }
  void EndSession() {
    ASSERT_EQ(dsm_.DisableSource(), TWRC_SUCCESS);
    ASSERT_EQ(dsm_.CloseSource(), TWRC_SUCCESS);
  }

  std::unique_ptr<XPerson> person_;
  std::thread acting_;
};

// Headless, the default button would have scanned at once; on a display
// the loop waits until the person has pressed Close.
TEST_F(DialogsOnDisplay, TheLoopWaitsForThePersonWhoPressesClose) {
  bool shown = false;
  ClickWhenShown(kClose, shown);
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  acting_.join();
  EXPECT_TRUE(shown);
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_CLOSEDSREQ);
  EXPECT_EQ(dsm_.State(), 5);
  EndSession();
}

TEST_F(DialogsOnDisplay, ScanPressedOnTheScreenAnnouncesTheTransfer) {
  bool shown = false;
  ClickWhenShown(kScan, shown);
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  acting_.join();
  EXPECT_TRUE(shown);
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_XFERREADY);
  TW_IMAGEMEMXFER strip{};
  strip.Memory.Flags = TWMF_DSOWNS | TWMF_POINTER;
  strip.Memory.Length = 65000;
  TW_UINT16 rc;
  while ((rc = dsm_.MemoryTransfer(strip)) == TWRC_SUCCESS) {
  }
  EXPECT_EQ(rc, TWRC_XFERDONE);
  TW_PENDINGXFERS pending{};
  ASSERT_EQ(dsm_.EndTransfer(pending), TWRC_SUCCESS);
  EndSession();
}

// The person switches to the manual dialog, opens the brightness dialog
// with its first button, steps the brightness bar's right arrow twice and
// presses OK; the value reaches the state file.
TEST_F(DialogsOnDisplay, AnAdjustmentDialogTakesThePersonsClicks) {
  bool done = false;
  acting_ = std::thread([this, &done] {
    // Whatever went wrong, the windows are closed so that the loop ends.
    auto giveUp = [this] {
      for (const char* title : {"Brightness/Contrast", kSettingsCaption})
        if (Window w = person_->Find(title)) person_->Close(w);
    };
    const Window automaticX = person_->WaitForWindow(kSettingsCaption);
    HWND automatic = FindWindowA(nullptr, kSettingsCaption);
    if (!automaticX || !automatic) return giveUp();
    person_->WaitForPaint(automaticX, 2, 2);
    ClickIn(automaticX, automatic, 715);
    // The manual dialog takes the automatic one's place.
    Window manualX = 0;
    for (int i = 0; i < 400 && !manualX; ++i) {
      const Window w = person_->Find(kSettingsCaption);
      if (w && w != automaticX) manualX = w;
      else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    HWND manual = nullptr;
    for (HWND h = nullptr; (h = FindWindowExA(nullptr, h, nullptr, kSettingsCaption)) != nullptr;)
      if (GetDlgItem(h, 753) && IsWindowVisible(h)) manual = h;
    if (!manualX || !manual) return giveUp();
    person_->WaitForPaint(manualX, 2, 2);
    ClickIn(manualX, manual, 753);
    const Window brightX = person_->WaitForWindow("Brightness/Contrast");
    HWND bright = FindWindowA(nullptr, "Brightness/Contrast");
    if (!brightX || !bright) return giveUp();
    person_->WaitForPaint(brightX, 2, 2);
    RECT bar;
    GetWindowRect(GetDlgItem(bright, 852), &bar);
    POINT arrow{bar.right - 3, (bar.top + bar.bottom) / 2};
    ScreenToClient(bright, &arrow);
    for (int i = 0; i < 2; ++i) {
      person_->Click(brightX, arrow.x, arrow.y);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ClickIn(brightX, bright, IDOK);
    for (int i = 0; i < 400 && person_->Find("Brightness/Contrast"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ClickIn(manualX, manual, kClose);
    done = true;
  });
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  acting_.join();
  EXPECT_TRUE(done);
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_CLOSEDSREQ);
  const std::string state = mfp::test::ReadFileBytes(root_ + "/c/TEMP/KM2250.MAP");
  ASSERT_GE(state.size(), 3114u + 4);
  EXPECT_EQ(static_cast<uint8_t>(state[3114]), 2) << "brightness";
  EndSession();
}

}  // namespace
