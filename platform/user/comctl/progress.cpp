// The progress bar class.
#include "../controls/control_state.h"
#include "../window_table.h"
#include "win/commctrl.h"

namespace mfp::user {
namespace {

// Range, position and step of one bar. The message handlers keep low <= pos <= high by passing new
// positions through Within; step may be negative.
struct Progress {
  int low = 0, high = 100, pos = 0, step = 10;
};

// Takes a 64-bit value so that a sum of two ints can be clamped before it is narrowed.
int Within(const Progress& p, long long v) {
  return static_cast<int>(v < p.low ? p.low : v > p.high ? p.high : v);
}

LRESULT CALLBACK ProgressProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<Progress>(h, message);
  Progress* p = StateOf<Progress>(h);
  if (!p) return DefWindowProcA(h, message, wParam, lParam);
  int old = p->pos;
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT before = MAKELONG(p->low, p->high);
      bool wide = message == PBM_SETRANGE32;
      // The 16-bit form packs both limits into lParam as signed words, so 0xFFFF means -1.
      p->low = wide ? static_cast<int>(wParam) : static_cast<short>(LOWORD(lParam));
      p->high = wide ? static_cast<int>(lParam) : static_cast<short>(HIWORD(lParam));
      // An inverted range collapses onto low; this must precede the clamp, which relies on ordered
      // limits.
      if (p->high < p->low) p->high = p->low;
      p->pos = Within(*p, p->pos);
      return before;
    }
    case PBM_GETRANGE: {
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{p->low, p->high};
      return wParam ? p->low : p->high;
    }
    case PBM_SETPOS:
      p->pos = Within(*p, static_cast<int>(wParam));
      return old;
    case PBM_DELTAPOS:
      p->pos = Within(*p, static_cast<long long>(p->pos) + static_cast<int>(wParam));
      return old;
    case PBM_SETSTEP: {
      int before = p->step;
      p->step = static_cast<int>(wParam);
      return before;
    }
    case PBM_STEPIT: {
      long long next = static_cast<long long>(p->pos) + p->step;
      long long span = static_cast<long long>(p->high) - p->low;
      if (next <= p->high) {
        // Landing exactly on high stays there, and a negative step stops at low.
        p->pos = Within(*p, next);
      } else {  // past the top: on from the bottom by what went over
        // With 0 to 100, pos 95 and step 10, next is 105, so pos becomes 5. An empty range would
        // otherwise divide by zero.
        p->pos = span ? p->low + static_cast<int>((next - p->high) % span) : p->low;
      }
      return old;
    }
    case PBM_GETPOS:
      return p->pos;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterProgress() { RegisterControlClass(PROGRESS_CLASS, ProgressProc); }
const bool registered = AddPlatformClassRegistrar(RegisterProgress);

}  // namespace
}  // namespace mfp::user
