// The X server a display test program shares (a private Xvfb, started once
// for the program: the display is chosen once per process) and the fixture
// of the tests that run dialogs on it while a person acts on a thread of
// its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "test_support.h"
#include "win/display.h"
#include "x_person.h"

namespace mfp::test {

// Characters the tests type that the server's keyboard has no key for.
constexpr const char32_t* kOffTheKeyboard = U"üß€";

// One X server for the test program: the display is chosen once per process.
class XServer : public ::testing::Environment {
 public:
  XServer() { instance_ = this; }
  void SetUp() override {
    try {
      server_ = std::make_unique<mfp::test::Xvfb>();
      XPerson(server_->Name()).Prepare(kOffTheKeyboard);
      setenv("DISPLAY", server_->Name().c_str(), 1);
      unsetenv("MFP_HEADLESS");
    } catch (const std::exception& e) {
      failure_ = e.what();
    }
  }
  void TearDown() override { server_.reset(); }
  static std::string Name() { return instance_ && instance_->server_ ? instance_->server_->Name() : ""; }
  static std::string Failure() { return instance_ ? instance_->failure_ : "no X server was set up"; }

 private:
  std::unique_ptr<mfp::test::Xvfb> server_;
  std::string failure_;
  static inline XServer* instance_ = nullptr;
};
inline XServer* const theXServer = static_cast<XServer*>(::testing::AddGlobalTestEnvironment(new XServer));

class X11DisplayTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    if (XServer::Name().empty()) GTEST_SKIP() << "no Xvfb: " << XServer::Failure();
    ASSERT_TRUE(mfp::DisplayActive()) << "the X11 backend did not open " << XServer::Name();
    person_ = std::make_unique<XPerson>(XServer::Name());
  }
  void TearDown() override {
    if (acting_.joinable()) acting_.join();
    person_.reset();
    RootFixture::TearDown();
  }
  // The person acts on a thread of its own while the test runs the dialog.
  template <class F>
  void Meanwhile(F f) {
    acting_ = std::thread(f);
  }
  // The X window of the top-level window titled `title` once it is painted,
  // and the window; false when it never came.
  bool Shown(const char* title, Window& x, HWND& top) {
    x = person_->WaitForWindow(title);
    if (!x) return false;
    top = FindWindowA(nullptr, title);
    person_->WaitForPaint(x, 2, 2);
    return top != nullptr;
  }
  // The centre of a control in its top-level window's client area (the X
  // window's coordinates).
  static POINT CentreIn(HWND top, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(top, &p);
    return p;
  }
  void ClickControl(Window x, HWND top, HWND control) {
    POINT p = CentreIn(top, control);
    person_->Click(x, p.x, p.y);
  }

  std::unique_ptr<XPerson> person_;
  std::thread acting_;
};

}  // namespace mfp::test
