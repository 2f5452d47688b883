// Running the parts of a processing round on threads of their own.
#include "parallel_parts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxParts = 4;
// Each part of a round has at least this many bytes.
constexpr size_t kMinPartBytes = 1 << 19;

}  // namespace

unsigned MaxParts() { return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxParts); }

unsigned PartsFor(size_t bytes) { return static_cast<unsigned>(std::clamp<size_t>(bytes / kMinPartBytes, 1, MaxParts())); }

void RunParts(unsigned parts, const std::function<void(unsigned)>& part) {
  std::vector<std::thread> threads;
  std::vector<unsigned> leftOver;
  for (unsigned k = 1; k < parts; ++k) {
    try {
      threads.emplace_back(part, k);
    } catch (const std::system_error&) {
      leftOver.push_back(k);
    }
  }
  if (parts > 0) part(0);
  for (unsigned k : leftOver) part(k);
  for (std::thread& t : threads) t.join();
}
