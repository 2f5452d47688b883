// Splitting the work of one processing round over a few threads: the
// parts are run at once and all of them have ended when the call returns.
#pragma once

#include <cstddef>
#include <functional>

// The most parts a round is split into: four, or fewer cores.
unsigned MaxParts();

// How many parts a round of `bytes` bytes is worth splitting into: one for
// small rounds (a thread costs more than it saves), at most MaxParts().
unsigned PartsFor(size_t bytes);

// Runs `part(0)` … `part(parts - 1)`, the first on the calling thread and
// the others on threads of their own, and joins them all. A thread that
// cannot be started leaves its part to the calling thread.
void RunParts(unsigned parts, const std::function<void(unsigned)>& part);

// The first of `count` items that part `k` of `parts` takes.
inline unsigned PartStart(unsigned count, unsigned parts, unsigned k) {
  return static_cast<unsigned>(static_cast<unsigned long long>(count) * k / parts);
}
