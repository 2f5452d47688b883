// The scan dialogs through the source manager with ShowUI TRUE: an
// application that never pumps events gets the source's own loop, one
// that does gets them through MSG_PROCESSEVENT; UI scripts play the
// user's part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "dialog_session.h"
#include "image_files.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/profile.h"
#include "win/uiscript.h"
#include "win/user.h"

namespace {

using mfp::twain::TakeMessageBoxes;

using Dialogs = mfp::test::DialogSession;

TEST_F(Dialogs, AnApplicationThatNeverPumpsIsToldWhenScanIsPressed) {
  Script(
      "dialog 710\n"
      "select 712 \"Gray\"\n"
      "select 713 \"150 dpi\"\n"
      "expect-enabled 718\n"
      "click 718\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_XFERREADY);
  EXPECT_EQ(dsm_.State(), 6);
  // The scan the dialog started is the application's, as without it.
  TW_IMAGEINFO info{};
  ASSERT_EQ(dsm_.ImageInfo(info), TWRC_SUCCESS);
  EXPECT_EQ(info.XResolution.Whole, 150);
  EXPECT_EQ(info.PixelType, TWPT_GRAY);
  TW_HANDLE image = nullptr;
  ASSERT_EQ(dsm_.NativeTransfer(image), TWRC_XFERDONE);
  ASSERT_NE(image, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(image);
  EXPECT_EQ(header->biBitCount, 8);
  EXPECT_EQ(header->biWidth, info.ImageWidth);
  free(image);
  TW_PENDINGXFERS pending{};
  ASSERT_EQ(dsm_.EndTransfer(pending), TWRC_SUCCESS);
  EndSession();
  // Scan stored the settings.
  EXPECT_EQ(Profile("Mode"), "1");
  EXPECT_EQ(Profile("Resolution"), "150");
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Dialogs, WithoutAScriptTheDefaultButtonScans) {
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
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

TEST_F(Dialogs, CloseAsksTheApplicationToCloseTheSource) {
  Script("dialog 710\nclick 724\ndialog 780\nexpect-text 781 \"VERANTO 7140\"\nclick OK\ndialog 710\nclick 2\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_CLOSEDSREQ);
  EXPECT_EQ(dsm_.State(), 5);
  EndSession();
}

TEST_F(Dialogs, PrescanThenAFrameDrawnOnThePreviewIsScanned) {
  std::filesystem::remove(Temp("HX3VTR.TMP"));
  Script(
      "dialog 710\n"
      "select 711 \"A5\"\n"
      "select 711 \"Custom\"\n"
      "select 712 \"True Color\"\n"
      "select 713 \"150 dpi\"\n"
      "dialog 700\n"
      "select 707 \"cm\"\n"
      "click 708\n"
      // A new frame from the lower right of the area to the middle.
      "drag 702 150 250 60 190\n"
      "picture \"preview.png\"\n"
      "dialog 710\n"
      "picture \"settings.png\"\n"
      "click 718\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_XFERREADY);

  // The prescan file: the whole bed in colour, whole.
  const std::string prescan = mfp::test::ReadFileBytes(Temp("HX3VTR.TMP"));
  ASSERT_GT(prescan.size(), 7u);
  const auto* b = reinterpret_cast<const uint8_t*>(prescan.data());
  const int lines = b[0] | b[1] << 8, pixels = b[2] | b[3] << 8;
  EXPECT_GT(lines, 100);
  EXPECT_GT(pixels, 100);
  EXPECT_EQ(b[4], 0);
  EXPECT_EQ(b[5] | b[6] << 8, 1400);
  EXPECT_EQ(prescan.size(), 7u + 3u * pixels * lines);

  // The frame covers 90 of the area's 180 pixels across from its 60th,
  // and 60 of 299 down from its 190th (a frame is laid out 2 pixels
  // smaller than what it stands for).
  EXPECT_EQ(Profile("Original Size"), "8");
  EXPECT_NEAR(ProfileInt("Left"), 60 * 850 / 180, 6);
  EXPECT_NEAR(ProfileInt("Width"), 92 * 850 / 180, 3);
  EXPECT_NEAR(ProfileInt("Top"), 190 * 1400 / 299, 6);
  EXPECT_NEAR(ProfileInt("Length"), 62 * 1400 / 299, 3);
  EXPECT_EQ(Profile("Unit"), "1");

  // The application gets that frame at 150 dpi.
  TW_IMAGEINFO info{};
  ASSERT_EQ(dsm_.ImageInfo(info), TWRC_SUCCESS);
  EXPECT_NEAR(info.ImageWidth, ProfileInt("Width") * 150 / 100, 3);
  EXPECT_NEAR(info.ImageLength, ProfileInt("Length") * 150 / 100, 3);
  const std::string tiff = root_ + "/frame.tif";
  ASSERT_EQ(dsm_.SetupFileTransfer(tiff, TWFF_TIFF), TWRC_SUCCESS);
  ASSERT_EQ(dsm_.FileTransfer(), TWRC_XFERDONE);
  mfp::test::Pnm decoded;
  ASSERT_TRUE(mfp::test::DecodeWithNetpbm("tifftopnm", tiff, decoded));
  EXPECT_EQ(decoded.width, info.ImageWidth);
  EXPECT_EQ(decoded.height, info.ImageLength);
  TW_PENDINGXFERS pending{};
  ASSERT_EQ(dsm_.EndTransfer(pending), TWRC_SUCCESS);
  EndSession();
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(Dialogs, FramesDraggedPastTheBedStayOnIt) {
  Script(
      "dialog 710\n"
      "select 711 \"A5\"\n"
      "select 711 \"Custom\"\n"
      "dialog 700\n"
      "drag 702 30 30 900 900\n"   // the whole frame moved far past the corner
      "drag 702 300 300 -40 -40\n"  // a corner dragged out the other way
      "dialog 710\n"
      "click 718\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  const int left = ProfileInt("Left"), top = ProfileInt("Top");
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_GE(ProfileInt("Width"), 10);
  EXPECT_GE(ProfileInt("Length"), 10);
  EXPECT_LE(left + ProfileInt("Width"), 850);
  EXPECT_LE(top + ProfileInt("Length"), 1400);
  EndSession();
}

// The preview's cursors are the source's own 610 to 612 (from its
// resources), the system's beside them.
TEST_F(Dialogs, ThePreviewShowsTheSourcesOwnCursors) {
  Script(
      "dialog 710\n"
      "select 711 \"A5\"\n"
      "select 711 \"Custom\"\n"
      "dialog 700\n"
      "move 702 60 90\n"
      "expect-cursor 611\n"  // inside the frame
      "move 702 160 280\n"
      "expect-cursor 610\n"  // the area outside the frame
      "move 702 -20 -20\n"
      "expect-cursor arrow\n"  // off the area
      "drag 702 60 90 70 100\n"
      "expect-cursor 612\n"  // the whole frame was moved
      "dialog 710\n"
      "click 2\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  EndSession();
}

TEST_F(Dialogs, AnUnpluggedScannerIsReportedAndTheDialogsStayUsable) {
  Script(
      "dialog 710\n"
      "dialog 700\n"
      "click 708\n"
      "dialog 710\n"
      "click 718\n"
      "expect-enabled 2\n"
      "click 2\n");
  // The scanner stops answering (pulled out) while the dialogs are up.
  mfp::usb::SimulatorOptions gone = Options();
  gone.stallCode = 9;  // its status
  gone.stallAfter = 0;
  scanner_->SetOptions(gone);
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Scanner Not Ready");
  EXPECT_EQ(boxes[1].text, "Scanner Not Ready");
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_CLOSEDSREQ);
  EndSession();
}

TEST_F(Dialogs, ManualModeHelpAndClear) {
  std::filesystem::remove(Temp("HX3VTR.TMP"));
  Script(
      "dialog 710\n"
      "click 715\n"  // to the manual dialog: its own controls
      "dialog 730\n"
      "expect-checked 715\n"
      "select 712 \"True Color\"\n"
      "select 725 \"Right 90\"\n"
      "picture \"manual.png\"\n"
      "click 761\n"  // Default: rotation back to none
      "expect-text 725 \"None\"\n"
      "dialog 700\n"
      "click 708\n"
      "click 709\n"
      "click 706\n"  // Clear: the prescan is gone
      "dialog 730\n"
      "click 714\n"
      "dialog 710\n"
      "expect-checked 714\n"
      "click 2\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  EXPECT_EQ(script_->Error(), "");
  EXPECT_FALSE(std::filesystem::exists(Temp("HX3VTR.TMP")));
  std::ifstream help(root_ + "/run/winhelp.log");
  std::stringstream logged;
  logged << help.rdbuf();
  EXPECT_NE(logged.str().find("C:\\\\WINDOWS\\\\TWAIN_32\\\\scansrc\\\\scansrc.HLP\" command=0x0003"),
            std::string::npos)
      << logged.str();
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_CLOSEDSREQ);
  EndSession();
}

TEST_F(Dialogs, TheProgressDialogTakesTheUsersCancel) {
  Script("dialog 710\nclick 718\n");
  ASSERT_EQ(dsm_.EnableSource(true), TWRC_SUCCESS);
  ASSERT_EQ(dsm_.State(), 6);
  setenv("MFP_SCAN_CANCEL", "40:Transferring", 1);
  TW_HANDLE image = nullptr;
  EXPECT_EQ(dsm_.NativeTransfer(image), TWRC_CANCEL);
  unsetenv("MFP_SCAN_CANCEL");
  EXPECT_EQ(image, nullptr);
  // The dialogs are shown again, and usable.
  HWND settings = FindWindowA(nullptr, " VERANTO 7140");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(IsWindowVisible(settings));
  EXPECT_TRUE(IsWindowEnabled(settings));
  EXPECT_EQ(FindWindowA(nullptr, "Transferring Image..."), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "Transferring True Color"), nullptr);
  TW_PENDINGXFERS pending{};
  ASSERT_EQ(dsm_.EndTransfer(pending), TWRC_SUCCESS);
  EndSession();
}

// An application with a window of its own: the dialogs are modeless and
// its loop hands their events to MSG_PROCESSEVENT.
TEST_F(Dialogs, AnApplicationThatPumpsFeedsTheDialogs) {
  HWND parent = CreateWindowExA(0, "STATIC", "application", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(dsm_.EnableSource(true, parent), TWRC_SUCCESS);
  EXPECT_EQ(dsm_.State(), 5);
  EXPECT_TRUE(dsm_.Notifications().empty());
  HWND settings = FindWindowA(nullptr, " VERANTO 7140");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(IsWindowVisible(settings));
  // The pair stays docked: the settings dialog follows the preview window.
  HWND preview = FindWindowA(nullptr, "VERANTO 7140");
  ASSERT_NE(preview, nullptr);
  SetWindowPos(preview, nullptr, 400, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT p, q;
  GetWindowRect(preview, &p);
  GetWindowRect(settings, &q);
  EXPECT_EQ(q.right - q.left + q.left, p.left);
  EXPECT_EQ(q.top, p.top);
  // The user presses Scan: the message comes through the application's loop.
  PostMessageA(settings, WM_COMMAND, MAKEWPARAM(718, BN_CLICKED), 0);
  int taken = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TW_UINT16 message = MSG_NULL;
    if (dsm_.ProcessEvent(&msg, &message) == TWRC_DSEVENT) {
      ++taken;
      EXPECT_EQ(message, MSG_NULL);
    } else {
      DispatchMessageA(&msg);
    }
  }
  EXPECT_GE(taken, 1);
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_XFERREADY);
  // A message of the application's own window is not the source's.
  MSG own{parent, WM_USER, 0, 0, 0, {0, 0}};
  TW_UINT16 message = MSG_NULL;
  EXPECT_EQ(dsm_.ProcessEvent(&own, &message), TWRC_NOTDSEVENT);
  EndSession();
  EXPECT_EQ(FindWindowA(nullptr, " VERANTO 7140"), nullptr);  // taken down with the source
  DestroyWindow(parent);
}

}  // namespace
