// Enabling, disabling, the condition code and the refused triplets, as an
// application sees them through the source manager.
#include <gtest/gtest.h>

#include "session_fixture.h"
#include "win/user.h"

namespace {

using mfp::test::OpenSession;
using mfp::twain::SourceManagerHarness;
using mfp::twain::TakeMessageBoxes;

// The fixture hands over a source already open. Enabling without the dialogs passes straight on to
// state 6, transfer ready, and the notification is recorded by the time the call returns.
TEST_F(OpenSession, WithoutTheDialogsATransferIsReadyBeforeEnableReturns) {
  ASSERT_EQ(dsm_.EnableSource(false), TWRC_SUCCESS);
  ASSERT_EQ(dsm_.Notifications().size(), 1u);
  EXPECT_EQ(dsm_.Notifications()[0].msg, MSG_XFERREADY);
  EXPECT_EQ(dsm_.State(), 6);
  // Disabling is accepted from transfer ready, with no transfer made or ended first.
  ASSERT_EQ(dsm_.DisableSource(), TWRC_SUCCESS);
  ASSERT_EQ(dsm_.CloseSource(), TWRC_SUCCESS);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

TEST_F(OpenSession, EnablingTwiceIsOutOfSequence) {
  // An event that no dialog takes is the application's.
  TW_UINT16 message = MSG_XFERREADY;
  // An event for no window, with a message number from the range left to applications.
  MSG event{nullptr, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_EQ(dsm_.ProcessEvent(&event, &message), TWRC_NOTDSEVENT);
  // The variable still holds the value it had before the call.
  EXPECT_EQ(message, MSG_XFERREADY);

  ASSERT_EQ(dsm_.EnableSource(false), TWRC_SUCCESS);
  EXPECT_EQ(dsm_.EnableSource(false), TWRC_FAILURE);
  // The refused second enable does not undo the first, so the disable below still succeeds.
  EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_SEQERROR);
  EXPECT_EQ(OnlyBox(), "General failure in response to MSG_ENABLEDS.  DG DAT MSG is out of expected sequence.");

  ASSERT_EQ(dsm_.DisableSource(), TWRC_SUCCESS);
  EXPECT_EQ(dsm_.DisableSource(), TWRC_SUCCESS);  // open (400) accepts it as well
  ASSERT_EQ(dsm_.CloseSource(), TWRC_SUCCESS);
}

TEST_F(OpenSession, ClosingAnEnabledSourceEndsItsSession) {
  ASSERT_EQ(dsm_.EnableSource(false), TWRC_SUCCESS);
  TW_IDENTITY id = dsm_.SourceIdentity();
  // Sent as a bare triplet because the harness's CloseSource would also unload the library, and
  // the next calls need the same loading.
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &id), TWRC_SUCCESS);
  // Closed: disabling is out of sequence until it is opened again.
  TW_USERINTERFACE ui = {0, 0, nullptr};
  EXPECT_EQ(dsm_.Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_FAILURE);
  EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_SEQERROR);
  // Drops the box of the refused disable.
  TakeMessageBoxes();
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &id), TWRC_SUCCESS);
  // Needs no enable first: an open source accepts the disable, and its success shows that the
  // reopening took effect.
  EXPECT_EQ(dsm_.Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
}

TEST_F(OpenSession, ConditionCodeFollowsTheGroups) {
  // A group other than control and image.
  EXPECT_EQ(dsm_.Call(0x0004, DAT_NULL, MSG_GET, nullptr), TWRC_FAILURE);
  EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_BADPROTOCOL);
  // An image call without a handler.
  TW_IMAGEINFO info;
  // Image calls have a handler lookup of their own, and an unknown type there fails with the same
  // code as an unknown group.
  EXPECT_EQ(dsm_.Call(DG_IMAGE, 0x01FF, MSG_GET, &info), TWRC_FAILURE);
  EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_BADPROTOCOL);
  // A control call that succeeds without setting a code keeps the last one.
  TW_IDENTITY id;
  ASSERT_EQ(dsm_.Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &id), TWRC_SUCCESS);
  // The code was already read once above and is still there, so reading the status does not clear
  // it either.
  EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_BADPROTOCOL);
  EXPECT_EQ(dsm_.Status().Reserved, 0);
  EXPECT_TRUE(TakeMessageBoxes().empty());
}

// All cases fail with the same condition code. What differs is whether a box appears, so a new
// message must be placed in the right half of the table.
TEST_F(OpenSession, RefusedMessagesAndTheirBoxes) {
  const struct {
    TW_UINT16 dat, msg;
    const char* box;  // empty: refused silently
  } cases[] = {
      {DAT_IDENTITY, MSG_SET, "General failure in response to DAT_IDENTITY.  Bad protocol error."},
      {DAT_USERINTERFACE, MSG_GET, "General failure in response to DAT_USERINTERFACE.  Bad protocol error."},
      {DAT_STATUS, MSG_SET, "General failure in response to DAT_STATUS.  Bad protocol error."},
      // What newer applications ask to learn the source's abilities.
      {DAT_IDENTITY, MSG_QUERYSUPPORT, ""},
      {DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, ""},
      {DAT_USERINTERFACE, MSG_GETLABEL, ""},
      {DAT_STATUS, MSG_GETHELP, ""},
      {0x0777, MSG_GET, ""},  // a type without a handler
  };
  for (const auto& c : cases) {
    // Zeroed anew for each case, so nothing carries over from the call before.
    BYTE data[64] = {};
    EXPECT_EQ(dsm_.Call(DG_CONTROL, c.dat, c.msg, data), TWRC_FAILURE);
    EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_BADPROTOCOL);
    // Emptied in each round; a box left over would be counted against the next case.
    auto boxes = TakeMessageBoxes();
    if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u) << c.msg;
      EXPECT_EQ(boxes[0].text, c.box);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.dat << " " << c.msg;
    }
  }
}

// Here the same loading is asked twice, where the open and close tests use a second copy; the
// condition code is the same.
TEST_F(OpenSession, SecondOpenOfTheSameLoadingIsRefusedQuietly) {
  TW_IDENTITY id = dsm_.SourceIdentity();
  EXPECT_EQ(dsm_.Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &id), TWRC_FAILURE);
  EXPECT_EQ(dsm_.Status().ConditionCode, TWCC_MAXCONNECTIONS);
  EXPECT_TRUE(TakeMessageBoxes().empty());
  // The refusal leaves the first session intact, so it can still be closed in the normal way.
  EXPECT_EQ(dsm_.CloseSource(), TWRC_SUCCESS);
}

TEST_F(OpenSession, ATransferLeavesTheSourceReady) {
  ASSERT_EQ(dsm_.EnableSource(false), TWRC_SUCCESS);
  TW_HANDLE image;
  EXPECT_EQ(dsm_.NativeTransfer(image), TWRC_XFERDONE);
  EXPECT_NE(image, nullptr);
  // The bitmap belongs to the caller once the transfer is done.
  free(image);
  // Still transfer ready: the image information is answered.
  TW_IMAGEINFO info;
  EXPECT_EQ(dsm_.ImageInfo(info), TWRC_SUCCESS);
  TW_PENDINGXFERS pending = {};
  EXPECT_EQ(dsm_.EndTransfer(pending), TWRC_SUCCESS);
  // Zero means that no further image waits.
  EXPECT_EQ(pending.Count, 0);
  ASSERT_EQ(dsm_.DisableSource(), TWRC_SUCCESS);
}

// Runs without the session fixture, so the source has never been opened.
TEST(SessionBoxes, EnableBeforeOpenShowsTheSequenceBox) {
  SourceManagerHarness dsm;
  // No fixture clears the record here, so boxes of earlier tests are dropped first.
  TakeMessageBoxes();
  EXPECT_EQ(dsm.EnableSource(false), TWRC_FAILURE);
  EXPECT_EQ(dsm.DisableSource(), TWRC_FAILURE);
  auto boxes = TakeMessageBoxes();
  // Guards the indexing below. The boxes stand in the order of the two calls.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "General failure in response to MSG_ENABLEDS.  DG DAT MSG is out of expected sequence.");
  EXPECT_EQ(boxes[1].text, "General failure in response to MSG_DISABLEDS.  DG DAT MSG is out of expected sequence.");
  EXPECT_TRUE(dsm.Notifications().empty());
}

}  // namespace
