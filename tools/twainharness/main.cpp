// twainharness: loads a TWAIN data source by file name and runs a session
// on it as a source manager does, printing every step, what the source
// sent back and the message boxes it showed.
//
//   twainharness [--source FILE] [--device CONFIG] [--ui] [STEP...]
//
// STEP is identity, open, enable, disable, close, status or wait; without
// steps the whole session runs: identity open enable disable close. wait
// keeps the session as it is until a line, or the end, comes on standard
// input, so that another program can act meanwhile; each step's lines are
// flushed before the next step begins. --device configures the still-image
// devices ("0=simulator", "0=simulator:status-probe=3"); without it
// $MFP_USBSCAN is used. --ui enables with the user interface. The exit
// status is 0 when every step succeeded and the source kept to the state
// rules.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "twain_harness.h"
#include "win/usbscan.h"

namespace {

const char* ReturnCodeName(TW_UINT16 rc) {
  switch (rc) {
    case TWRC_SUCCESS: return "TWRC_SUCCESS";
    case TWRC_FAILURE: return "TWRC_FAILURE";
    case TWRC_CHECKSTATUS: return "TWRC_CHECKSTATUS";
    case TWRC_CANCEL: return "TWRC_CANCEL";
    case TWRC_DSEVENT: return "TWRC_DSEVENT";
    case TWRC_NOTDSEVENT: return "TWRC_NOTDSEVENT";
    case TWRC_XFERDONE: return "TWRC_XFERDONE";
    default: return "TWRC_?";
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: twainharness [--source FILE] [--device CONFIG] [--ui] "
               "[identity|open|enable|disable|close|status|wait]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  bool ui = false;
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--source" && i + 1 < argc) {
      source = argv[++i];
    } else if (arg == "--device" && i + 1 < argc) {
      std::string problem;
      if (!mfp::usb::ConfigureDevices(argv[++i], &problem)) {
        std::fprintf(stderr, "twainharness: bad device configuration \"%s\": %s\n", argv[i], problem.c_str());
        return 2;
      }
    } else if (arg == "--ui") {
      ui = true;
    } else if (arg == "identity" || arg == "open" || arg == "enable" || arg == "disable" || arg == "close" ||
               arg == "status" || arg == "wait") {
      steps.push_back(arg);
    } else {
      return Usage();
    }
  }
  if (steps.empty()) steps = {"identity", "open", "enable", "disable", "close"};

  mfp::twain::SourceManagerHarness dsm(source);
  bool ok = true;
  for (const std::string& step : steps) {
    TW_UINT16 rc = TWRC_SUCCESS;
    if (step == "wait") {
      for (int c; (c = std::getchar()) != EOF && c != '\n';) {
      }
      std::printf("wait: over (state %d)\n", dsm.State());
      std::fflush(stdout);
      continue;
    }
    if (step == "identity") {
      TW_IDENTITY id;
      rc = dsm.QueryIdentity(id);
      if (rc == TWRC_SUCCESS)
        std::printf("identity: \"%s\" version %u.%u protocol %u.%u groups 0x%X\n", id.ProductName,
                    id.Version.MajorNum, id.Version.MinorNum, id.ProtocolMajor, id.ProtocolMinor,
                    id.SupportedGroups);
    } else if (step == "open") {
      rc = dsm.OpenSource();
    } else if (step == "enable") {
      rc = dsm.EnableSource(ui);
    } else if (step == "disable") {
      rc = dsm.DisableSource();
    } else if (step == "close") {
      rc = dsm.CloseSource();
    }
    if (!dsm.LoadError().empty()) {
      std::fprintf(stderr, "twainharness: %s\n", dsm.LoadError().c_str());
      return 1;
    }
    // The condition code is asked only while the source is loaded, so the
    // unloading after the identity query stays as a source manager does it.
    if (dsm.Loaded())
      std::printf("%s: %s (condition %u, state %d)\n", step.c_str(), ReturnCodeName(rc),
                  dsm.Status().ConditionCode, dsm.State());
    else
      std::printf("%s: %s (state %d)\n", step.c_str(), ReturnCodeName(rc), dsm.State());
    for (const auto& box : mfp::twain::TakeMessageBoxes())
      std::printf("  box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stdout);
    if (rc != TWRC_SUCCESS) ok = false;
  }
  for (const auto& n : dsm.Notifications())
    std::printf("callback: %s in state %d\n", n.msg == MSG_XFERREADY ? "MSG_XFERREADY" : "MSG_CLOSEDSREQ",
                n.stateBefore);
  for (const auto& v : dsm.Violations()) std::printf("violation: %s\n", v.c_str());
  return ok && dsm.Violations().empty() ? 0 : 1;
}
