// Ratios measured in pairs: the system and its baseline run one right after
// the other, pair after pair (which one goes first alternates), so a load
// on the machine that comes and goes falls on both sides of a pair. The
// figures reported are medians: of each side's values and of the per-pair
// ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds one call of `work` takes.
template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Paired {
  std::vector<double> system, baseline, ratios;
  bool failed = false;  // a figure of some pair was not positive (a run failed)

  double System() const { return Median(system); }
  double Baseline() const { return Median(baseline); }
  double Ratio() const { return Median(ratios); }
};

// `pairs` pairs of system() and baseline(), each answering its figure (a
// time, a rate); ratio(system, baseline) is the ratio as it is reported.
template <class System, class Baseline, class Ratio>
Paired MeasureInPairs(int pairs, System&& system, Baseline&& baseline, Ratio&& ratio) {
  Paired result;
  for (int i = 0; i < pairs; ++i) {
    double s, b;
    if (i % 2 == 0) {
      s = system();
      b = baseline();
    } else {
      b = baseline();
      s = system();
    }
    if (s <= 0 || b <= 0) {
      result.failed = true;
      continue;
    }
    result.system.push_back(s);
    result.baseline.push_back(b);
    result.ratios.push_back(ratio(s, b));
  }
  if (result.ratios.empty()) result.failed = true;
  return result;
}

}  // namespace bench
