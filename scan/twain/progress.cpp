// The progress indicator and its headless form.
#include "progress.h"

#include <cstdio>
#include <cstdlib>

#include "capability_state.h"
#include "progress_indicator.h"
#include "source_strings.h"

namespace {

class HeadlessIndicator : public ProgressIndicator {
 public:
  void Open(const std::string& text, const std::string& caption, bool cancelEnabled) override {
    // The text stands in for an empty caption, so the lines written by Show and the prefix test
    // below always have a name to work with.
    caption_ = caption.empty() ? text : caption;
    cancelEnabled_ = cancelEnabled;
    cancelAt_ = -1;
    if (const char* cancel = getenv("MFP_SCAN_CANCEL")) {
      int percent = 0, used = 0;
      // sscanf does not count %n in its result, so used > 0 is what proves the colon was matched.
      // With "40:Scan", used is 3 and the rest, "Scan", must begin the caption; cancelAt_ then
      // becomes 40.
      if (std::sscanf(cancel, "%d:%n", &percent, &used) == 1 && used > 0 && caption_.rfind(cancel + used, 0) == 0)
        cancelAt_ = percent;
    }
  }
  bool Show(int percent) override {
    if (getenv("MFP_SCAN_PROGRESS")) std::fprintf(stderr, "%s: %d%%\n", caption_.c_str(), percent);
    return cancelEnabled_ && cancelAt_ >= 0 && percent >= cancelAt_;
  }
  void Close() override {}

 private:
  std::string caption_;
  bool cancelEnabled_ = false;
  int cancelAt_ = -1;
};

struct ProgressState {
  bool up = false;
  bool aborted = false;
  int percent = -1;  // last shown, -1 before the first
};

ProgressState g_progress;
ProgressIndicator* g_indicator = nullptr;

}  // namespace

ProgressIndicator& HeadlessProgressIndicator() {
  static HeadlessIndicator headless;
  return headless;
}

ProgressIndicator& CurrentIndicator() { return g_indicator ? *g_indicator : HeadlessProgressIndicator(); }

void SetProgressIndicator(ProgressIndicator* indicator) { g_indicator = indicator; }

// Starting from a fresh ProgressState sets percent to -1, so that a first report of 0% still
// counts as growth and is shown.
void OpenProgress(UINT textId, bool cancelEnabled, const std::string& caption) {
  if (g_progress.up || !Capabilities().indicators) return;
  g_progress = ProgressState();
  g_progress.up = true;
  CurrentIndicator().Open(SourceString(textId, 80), caption, cancelEnabled);
}

bool UpdateProgress(DWORD total, DWORD done) {
  if (!g_progress.up) return false;
  // A cancel sticks: later reports with lines done return true without reaching the indicator
  // again.
  if (g_progress.aborted && done != 0) return true;
  if (done > total) return true;
  // The product is widened to 64 bits because done * 100 passes the DWORD range from about 43
  // million on. Division rounds down, so 1 of 3 gives 33; a total of 0 counts as 100%.
  const int percent = total ? static_cast<int>(static_cast<unsigned long long>(done) * 100 / total) : 100;
  // Of 1000 lines, 10 and 19 both give 1%, so the second report stops here.
  if (percent <= g_progress.percent) return false;
  g_progress.percent = percent;
  if (CurrentIndicator().Show(percent)) g_progress.aborted = true;
  return g_progress.aborted;
}

void CloseProgress() {
  if (!g_progress.up) return;
  CurrentIndicator().Close();
  g_progress = ProgressState();
}

bool ProgressActive() { return g_progress.up; }
