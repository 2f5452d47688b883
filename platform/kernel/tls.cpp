// Thread-local slots. Each slot has a generation: odd while allocated, and
// a thread's value counts only when it was stored in the current
// generation, so a new slot reads NULL in every thread.
#include <array>
#include <atomic>
#include <vector>

#include "win/errors.h"
#include "win/thread.h"

namespace {

constexpr DWORD kSlots = 1088;

std::array<std::atomic<uint32_t>, kSlots> g_generation{};

struct Value {
  void* value = nullptr;
  uint32_t generation = 0;
};
thread_local std::vector<Value> t_values;

// The slot's generation when it is allocated, else 0.
uint32_t LiveGeneration(DWORD index) {
  if (index >= kSlots) return 0;
  uint32_t g = g_generation[index].load();
  return (g & 1) ? g : 0;
}

}  // namespace

extern "C" DWORD TlsAlloc(void) {
  for (DWORD i = 0; i < kSlots; ++i) {
    uint32_t g = g_generation[i].load();
    while (!(g & 1)) {
      if (g_generation[i].compare_exchange_weak(g, g + 1)) return i;
    }
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return TLS_OUT_OF_INDEXES;
}

extern "C" BOOL TlsFree(DWORD dwTlsIndex) {
  uint32_t g = LiveGeneration(dwTlsIndex);
  if (!g || !g_generation[dwTlsIndex].compare_exchange_strong(g, g + 1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue) {
  uint32_t g = LiveGeneration(dwTlsIndex);
  if (!g) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (t_values.size() <= dwTlsIndex) t_values.resize(dwTlsIndex + 1);
  t_values[dwTlsIndex] = Value{lpTlsValue, g};
  return TRUE;
}

extern "C" LPVOID TlsGetValue(DWORD dwTlsIndex) {
  uint32_t g = LiveGeneration(dwTlsIndex);
  if (!g) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  if (t_values.size() <= dwTlsIndex || t_values[dwTlsIndex].generation != g) return nullptr;
  return t_values[dwTlsIndex].value;
}
