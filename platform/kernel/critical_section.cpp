// Critical sections: re-entrant pthread mutexes.
#include "win/thread.h"

// Backs each critical section with the pthread mutex in its native field. Initialize before any
// other call, and pair every successful enter with a leave by the same thread: after two enters,
// only the second leave frees the mutex.
extern "C" void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&lpCriticalSection->native, &attr);
  pthread_mutexattr_destroy(&attr);
}

extern "C" BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD) {
  InitializeCriticalSection(lpCriticalSection);
  return TRUE;
}

extern "C" void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_lock(&lpCriticalSection->native);
}

extern "C" BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  // Trylock also succeeds for the thread that already owns the mutex, adding one more level to
  // leave.
  return pthread_mutex_trylock(&lpCriticalSection->native) == 0;
}

extern "C" void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_unlock(&lpCriticalSection->native);
}

extern "C" void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_destroy(&lpCriticalSection->native);
}
