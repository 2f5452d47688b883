// Threads, synchronisation objects, waits, thread-local slots, interlocked
// arithmetic and file mapping.
//
// Every waitable object is a kernel object (win/kobject.h); the waits here
// take processes, threads, events, mutexes and semaphores alike.
//
// Named objects. Events, mutexes, semaphores and file mappings share one
// name space inside the process: a second Create* of a name answers the
// same object with ERROR_ALREADY_EXISTS (a name held by another kind of
// object answers NULL with ERROR_INVALID_HANDLE). Named events and named
// mappings of memory (INVALID_HANDLE_VALUE) are also shared with every other
// process of the user that uses the same root: their state lives in a small
// file under <root>/run/sync, which the last process to close the name
// removes; processes waiting on such an event look at it every few
// milliseconds. Named mutexes, semaphores and mappings of files stay within
// the process. A "Global\\" or "Local\\" prefix is ignored.
#pragma once

#include <pthread.h>

#include <functional>

#include "win/types.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_ABANDONED_0 0x00000080L
#ifndef WAIT_TIMEOUT
#define WAIT_TIMEOUT 258L
#endif
#define WAIT_FAILED 0xFFFFFFFF
#define MAXIMUM_WAIT_OBJECTS 64

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000

#define TLS_OUT_OF_INDEXES 0xFFFFFFFF
#define TLS_MINIMUM_AVAILABLE 64

// Access words of the Open* calls: accepted.
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS 0x001F0003
#define MUTEX_ALL_ACCESS 0x001F0001
#define SEMAPHORE_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS 0x001F0003

// File mapping protection and view access.
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define SEC_COMMIT 0x08000000
#define SEC_RESERVE 0x04000000
#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// A re-entrant lock that only lives in memory (an opaque native lock: it is
// never stored or copied once initialised).
typedef struct _RTL_CRITICAL_SECTION {
  pthread_mutex_t native;
} CRITICAL_SECTION, *LPCRITICAL_SECTION, *PCRITICAL_SECTION;

namespace mfp {

// The wait behind WaitForSingleObject and WaitForMultipleObjects, for other
// families that wait on more than objects (MsgWaitForMultipleObjects): when
// no object is signalled, `ready` is asked under WaitMutex() each round and
// true answers WAIT_OBJECT_0 + count. Whoever makes it true calls
// NotifyWaiters() under WaitMutex().
DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                     const std::function<bool()>* ready);

}  // namespace mfp

extern "C" {

// Closes any handle (declared with the kernel object table).
BOOL CloseHandle(HANDLE hObject);

// Threads. dwStackSize is accepted (a request below the default stack gets
// the default); CREATE_SUSPENDED holds the thread until ResumeThread. The
// handle is signalled when the thread ends.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId);
DWORD ResumeThread(HANDLE hThread);
[[noreturn]] void ExitThread(DWORD dwExitCode);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
DWORD GetCurrentThreadId(void);
// The pseudo handle (HANDLE)-2; waits do not accept it.
HANDLE GetCurrentThread(void);
DWORD GetThreadId(HANDLE hThread);

// Waits. A time-out of 0 only looks; INFINITE waits for ever.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);

// Events.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCSTR lpName);
HANDLE OpenEventA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
#define CreateEvent CreateEventA
#define OpenEvent OpenEventA
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
// Releases the threads waiting at this moment (one for an auto-reset
// event) and leaves the event reset.
BOOL PulseEvent(HANDLE hEvent);

// Mutexes (re-entrant for the owning thread). A mutex whose owner thread
// ended is handed to the next waiter with WAIT_ABANDONED_0 + index.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
HANDLE OpenMutexA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
#define CreateMutex CreateMutexA
#define OpenMutex OpenMutexA
BOOL ReleaseMutex(HANDLE hMutex);

// Semaphores.
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount,
                        LPCSTR lpName);
HANDLE OpenSemaphoreA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
#define CreateSemaphore CreateSemaphoreA
#define OpenSemaphore OpenSemaphoreA
BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);

// Critical sections.
void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// Thread-local slots (1088 of them). A new slot reads NULL in every thread.
DWORD TlsAlloc(void);
BOOL TlsFree(DWORD dwTlsIndex);
BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);
// Sets the last error to ERROR_SUCCESS when it answers a value.
LPVOID TlsGetValue(DWORD dwTlsIndex);

// Interlocked arithmetic: each answers as Windows does (the new value for
// Increment/Decrement, the old one for the others).
inline LONG InterlockedIncrement(LONG volatile* addend) {
  return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* addend) {
  return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* addend, LONG value) {
  return __atomic_fetch_add(addend, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* destination, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline void* InterlockedCompareExchangePointer(void* volatile* destination, void* exchange, void* comparand) {
  __atomic_compare_exchange_n(destination, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline void* InterlockedExchangePointer(void* volatile* target, void* value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// File mapping. hFile is a file handle whose kernel object gives its
// descriptor (KernelObject::NativeFd), or INVALID_HANDLE_VALUE for memory
// of the given size. A size of 0 maps the whole file; a larger size grows a
// file opened for writing. Views may start at any offset.
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName);
HANDLE OpenFileMappingA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
#define CreateFileMapping CreateFileMappingA
#define OpenFileMapping OpenFileMappingA
// dwNumberOfBytesToMap 0 maps to the end of the mapping. A view keeps its
// mapping alive after CloseHandle.
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
// lpBaseAddress, when given, must be page-aligned and free, and the offset a
// multiple of the page size.
LPVOID MapViewOfFileEx(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                       DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap, LPVOID lpBaseAddress);
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
// Writes a range of a view (0 bytes: to the end of the view) to its file.
BOOL FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush);

}  // extern "C"
