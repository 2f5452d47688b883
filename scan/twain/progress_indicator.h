// What shows the progress. The headless indicator shows nothing unless
// $MFP_SCAN_PROGRESS is set (then it writes "<caption>: <n>%" lines to
// standard error), and answers a cancel as the user would when
// $MFP_SCAN_CANCEL says so: "<percent>:<caption>" cancels an indicator
// whose caption begins with <caption> once it reaches that percentage.
// The captions are "Scanning <type>" while the device is read,
// "Transferring <type>" while the image is processed and "Transferring
// image data" while it is written out.
#pragma once

#include <string>

class ProgressIndicator {
 public:
  virtual ~ProgressIndicator() = default;
  virtual void Open(const std::string& text, const std::string& caption, bool cancelEnabled) = 0;
  // Shows a percentage; true when the user cancelled.
  virtual bool Show(int percent) = 0;
  virtual void Close() = 0;
};

// The indicator in use (the headless one unless set); null restores it.
ProgressIndicator& CurrentIndicator();
// The headless indicator itself (other indicators take its cancel too).
ProgressIndicator& HeadlessProgressIndicator();
void SetProgressIndicator(ProgressIndicator* indicator);
