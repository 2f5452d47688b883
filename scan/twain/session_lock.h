// One scanning session per user at a time: an advisory lock on a file in
// the user's private root, held from a successful MSG_OPENDS to MSG_CLOSEDS.
// The kernel releases it when the process ends, however it ends.
#pragma once

enum class SessionLockResult {
  kTaken,
  kHeld,    // another session (of any process of the user, or another loading in this one) holds it
  kFailed,  // the lock file cannot be had (the trace says why)
};

SessionLockResult AcquireSessionLock();

// Releases the lock if this loading holds it.
void ReleaseSessionLock();

bool SessionLockHeld();
