// Opening and closing the built data source through the source-manager
// harness, with a present, an absent and a faulty simulated scanner.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "test_support.h"
#include "twain_harness.h"
#include "win/scansim.h"

namespace {

using mfp::twain::SourceManagerHarness;
using mfp::twain::TakeMessageBoxes;
using mfp::usb::ScannerSimulator;
using mfp::usb::SimulatorOptions;

// Devices and recorded message boxes are reached through free functions, not through a harness, so
// what one test leaves would show up in the next. SetUp and TearDown therefore clear them around
// each test.
class Session : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    mfp::usb::DetachAllDevices();
    // Taking the boxes empties the record. The result is dropped here because only boxes shown
    // during the test count.
    TakeMessageBoxes();
  }
  void TearDown() override {
    mfp::usb::DetachAllDevices();
    RootFixture::TearDown();
  }
  // Attaches at index 0. A second call puts a new simulator in the place of the former, which is
  // how the fault test mends its scanner. The returned pointer shares the object with the device
  // table, so a test can count the commands it received.
  std::shared_ptr<ScannerSimulator> AttachScanner(SimulatorOptions options = {}) {
    auto sim = std::make_shared<ScannerSimulator>(options);
    mfp::usb::AttachDevice(0, sim);
    return sim;
  }
};

TEST_F(Session, IdentityAsTheSourceManagerListsIt) {
  SourceManagerHarness dsm;
  TW_IDENTITY id;
  ASSERT_EQ(dsm.QueryIdentity(id), TWRC_SUCCESS) << dsm.LoadError();
  EXPECT_FALSE(dsm.Loaded());  // unloaded again after the query
  EXPECT_EQ(id.Version.MajorNum, 1);
  EXPECT_EQ(id.Version.MinorNum, 6);
  EXPECT_EQ(id.Version.Language, TWLG_USA);
  EXPECT_EQ(id.Version.Country, TWCY_USA);
  EXPECT_STREQ(id.Version.Info, "Version 1.00 Jan. 24, 2007\n");
  EXPECT_EQ(id.ProtocolMajor, 1);
  EXPECT_EQ(id.ProtocolMinor, 9);
  // The unary plus makes a plain value of the field, so the expectation binds no reference to a
  // 32-bit member of a packed record.
  EXPECT_EQ(+id.SupportedGroups, DG_CONTROL | DG_IMAGE);
  // One blank, not an empty string: the comparison would fail on "".
  EXPECT_STREQ(id.Manufacturer, " ");
  EXPECT_STREQ(id.ProductFamily, " ");
  EXPECT_STREQ(id.ProductName, "VERANTO 7140");
  EXPECT_TRUE(dsm.Violations().empty());
}

TEST_F(Session, FoundInItsFolderAsTheSourceManagerLooks) {
  // Installed as the build installs it: lib/twain/scansrc/scansrc.ds.
  const std::string folder = root_ + "/lib/twain";
  std::filesystem::create_directories(folder + "/scansrc");
  std::filesystem::copy_file(SourceManagerHarness::BuiltSourcePath(), folder + "/scansrc/scansrc.ds");
  // A neighbouring folder holding something else. The count of one below shows that the search
  // passes over it.
  std::filesystem::create_directories(folder + "/other");
  std::ofstream(folder + "/other/readme.txt") << "not a source";
  const auto sources = SourceManagerHarness::FindSources(folder);
  ASSERT_EQ(sources.size(), 1u);
  AttachScanner();
  // Built on the path that was found, so the steps below run the installed copy and not the
  // default library.
  SourceManagerHarness dsm(sources[0]);
  TW_IDENTITY id;
  ASSERT_EQ(dsm.QueryIdentity(id), TWRC_SUCCESS) << dsm.LoadError();
  EXPECT_STREQ(id.ProductName, "VERANTO 7140");
  ASSERT_EQ(dsm.OpenSource(), TWRC_SUCCESS);
  ASSERT_EQ(dsm.EnableSource(false), TWRC_SUCCESS);
  // Null to begin with, because a failed transfer does not stop the test and the free below still
  // runs.
  TW_HANDLE image = nullptr;
  EXPECT_EQ(dsm.NativeTransfer(image), TWRC_XFERDONE);
  free(image);
  ASSERT_EQ(dsm.DisableSource(), TWRC_SUCCESS);
  ASSERT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
  EXPECT_TRUE(dsm.Violations().empty());
}

TEST_F(Session, OpensAndClosesWithAScanner) {
  auto sim = AttachScanner();
  SourceManagerHarness dsm;
  ASSERT_EQ(dsm.OpenSource(), TWRC_SUCCESS);
  // State 4 is an open source that is not enabled. In state 3 the manager is open and the source
  // closed.
  EXPECT_EQ(dsm.State(), 4);
  EXPECT_EQ(+dsm.SourceIdentity().Id, dsm.SourceId());
  // A lower bound only: further status commands during the open would not fail the test.
  EXPECT_GE(sim->CommandCount(9), 2u);  // open and probe each ask the status
  ASSERT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
  // The close also unloads the library, so the second open below starts from a new loading.
  EXPECT_FALSE(dsm.Loaded());
  ASSERT_EQ(dsm.OpenSource(), TWRC_SUCCESS);  // and again after a close
  ASSERT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
  EXPECT_TRUE(TakeMessageBoxes().empty());
  EXPECT_TRUE(dsm.Violations().empty());
}

// One harness serves both halves, so the second open would fail if the first had left a session or
// a device claim behind.
TEST_F(Session, AFailedOpenLeavesNothingBehind) {
  SourceManagerHarness dsm;
  EXPECT_EQ(dsm.OpenSource(), TWRC_FAILURE);  // no scanner
  EXPECT_EQ(dsm.State(), 3);
  EXPECT_EQ(dsm.Status().ConditionCode, TWCC_OPERATIONERROR);
  // An absent scanner is reported by the condition code alone, with no box.
  EXPECT_TRUE(TakeMessageBoxes().empty());

  // The scanner is plugged in: the same loading opens now.
  AttachScanner();
  ASSERT_EQ(dsm.OpenSource(), TWRC_SUCCESS);
  EXPECT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
}

// Each case attaches a faulty simulator, opens with a new harness, compares the box, then swaps in
// a sound simulator and opens again. The condition code is the same for all of them; only the box
// tells the faults apart.
TEST_F(Session, FaultyScannersRefuseTheOpenWithTheirMessage) {
  const struct {
    const char* options;
    const char* box;  // empty: none
  } cases[] = {
      {"status-probe=1", "Document JAM on machine"},
      {"status-probe=2", "Machine Error"},
      {"status-probe=3", "Scanner Busy"},
      {"pid=0x0999", ""},
      {"no-descriptor", ""},
      {"stall=9@1", "Scanner Not Ready"},  // answers the open, not the probe
      {"short=9:0", ""},
  };
  for (const auto& c : cases) {
    SimulatorOptions options;
    // The option text is printed with the failures, since the loop would otherwise not show which
    // case broke.
    ASSERT_TRUE(mfp::usb::ParseSimulatorOptions(c.options, options)) << c.options;
    AttachScanner(options);
    SourceManagerHarness dsm;
    EXPECT_EQ(dsm.OpenSource(), TWRC_FAILURE) << c.options;
    EXPECT_EQ(dsm.Status().ConditionCode, TWCC_OPERATIONERROR) << c.options;
    // Taken before the scanner is mended, so that the boxes belong to the refused open alone.
    auto boxes = TakeMessageBoxes();
    // Tests the first character: "" starts with the terminating zero and so goes to the branch
    // that expects no box.
    if (*c.box) {
      // This must stop the test on a wrong count, as the next lines index the first box.
      ASSERT_EQ(boxes.size(), 1u) << c.options;
      EXPECT_EQ(boxes[0].text, c.box);
      EXPECT_EQ(boxes[0].caption, "VERANTO 7140");
    } else {
      EXPECT_TRUE(boxes.empty()) << c.options;
    }
    // Mended, the scanner opens in the same loading.
    AttachScanner();
    EXPECT_EQ(dsm.OpenSource(), TWRC_SUCCESS) << c.options;
    EXPECT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
  }
}

// A copy of the library is a second loading with state of its own, as in
// another process.
std::string SecondCopy(const std::string& root) {
  const std::string copy = root + "/scansrc-copy.so";
  // copy_file throws when the target exists, so this can be called once for each root.
  std::filesystem::copy_file(SourceManagerHarness::BuiltSourcePath(), copy);
  return copy;
}

// Both harnesses live in this process but hold separate loadings, so the refusal must come from
// something the two loadings share, not from a variable of one of them.
TEST_F(Session, OneSessionPerUserAtATime) {
  AttachScanner();
  SourceManagerHarness first;
  SourceManagerHarness second(SecondCopy(root_));
  ASSERT_EQ(first.OpenSource(), TWRC_SUCCESS);
  EXPECT_EQ(second.OpenSource(), TWRC_FAILURE);
  EXPECT_EQ(second.Status().ConditionCode, TWCC_MAXCONNECTIONS);
  EXPECT_TRUE(TakeMessageBoxes().empty());
  // The same second harness that was refused is admitted next, so its refusal left nothing that
  // blocks a later open.
  ASSERT_EQ(first.CloseSource(), TWRC_SUCCESS);
  ASSERT_EQ(second.OpenSource(), TWRC_SUCCESS);

  // Unloading without a close ends the session too.
  second.Unload();
  // Succeeds only if the unloading gave the session up, since no MSG_CLOSEDS was sent for the
  // second harness.
  ASSERT_EQ(first.OpenSource(), TWRC_SUCCESS);
}

TEST_F(Session, OtherApplicationsAndTheManagerItself) {
  AttachScanner();
  SourceManagerHarness dsm;
  ASSERT_EQ(dsm.OpenSource(), TWRC_SUCCESS);
  TW_IDENTITY stranger = dsm.Application();
  // A copy of the real application that differs in its Id alone, which is enough for the source to
  // treat it as another caller.
  stranger.Id += 100;
  // Another application of the process lists the source as one of another
  // process does, and its open is refused as one connection too many.
  TW_IDENTITY listed = {};
  listed.Id = 77;
  EXPECT_EQ(dsm.CallFrom(&stranger, DG_CONTROL, DAT_IDENTITY, MSG_GET, &listed), TWRC_SUCCESS);
  // The value put in before the call is kept: listing the source to a stranger does not overwrite
  // the Id.
  EXPECT_EQ(listed.Id, 77u);
  EXPECT_STREQ(listed.ProductName, "VERANTO 7140");
  TW_IDENTITY mine = listed;
  EXPECT_EQ(dsm.CallFrom(&stranger, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &mine), TWRC_FAILURE);
  TW_STATUS status = {};
  EXPECT_EQ(dsm.CallFrom(&stranger, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
  // The stranger can ask for the reason of its own refusal, although the source never opened for
  // it.
  EXPECT_EQ(status.ConditionCode, TWCC_MAXCONNECTIONS);
  // The recorded application's code is its own; the rest is not ours.
  EXPECT_EQ(dsm.Status().ConditionCode, TWCC_SUCCESS);
  TW_USERINTERFACE ui = {0, 0, nullptr};
  // Calls of a stranger that are neither identity nor status are answered as not for this source,
  // rather than as failures.
  EXPECT_EQ(dsm.CallFrom(&stranger, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_NOTDSEVENT);
  EXPECT_EQ(dsm.CallFrom(&stranger, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &ui), TWRC_NOTDSEVENT);
  // The stranger's enable started nothing: no transfer was announced.
  EXPECT_TRUE(dsm.Notifications().empty());
  TW_IDENTITY id;
  EXPECT_EQ(dsm.CallFrom(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GET, &id), TWRC_SUCCESS);
  // With no calling application the record comes back with the source's assigned Id, unlike the
  // stranger's 77.
  EXPECT_EQ(+id.Id, dsm.SourceId());
  EXPECT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
}

TEST_F(Session, PeerStringsNeedNoTerminator) {
  AttachScanner();
  SourceManagerHarness dsm;
  // Fills the array to its last byte, leaving no terminating zero. It must happen before the open,
  // which is when the source is given this identity.
  std::memset(dsm.Application().ProductName, 'A', sizeof dsm.Application().ProductName);
  std::memset(dsm.Application().Manufacturer, 'B', sizeof dsm.Application().Manufacturer);
  ASSERT_EQ(dsm.OpenSource(), TWRC_SUCCESS);
  EXPECT_EQ(dsm.CloseSource(), TWRC_SUCCESS);
}

TEST_F(Session, CloseOutOfSequence) {
  SourceManagerHarness dsm;
  // Loads the library without opening the source, so that the close below reaches it while no
  // session exists.
  ASSERT_TRUE(dsm.Load());
  TW_IDENTITY id = {};
  // Sent as a bare triplet, so the answer checked is the source's own to a close it did not
  // expect.
  EXPECT_EQ(dsm.Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &id), TWRC_FAILURE);
  EXPECT_EQ(dsm.Status().ConditionCode, TWCC_SEQERROR);
  auto boxes = TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "General failure in response to MSG_CLOSEDS.  DG DAT MSG is out of expected sequence.");
}

}  // namespace
