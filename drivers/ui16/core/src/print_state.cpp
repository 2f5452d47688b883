// The running job behind a settings record.
#include "ui16/print_state.h"

#include "win/handles.h"

LPPRINTSTATE RunningJob(const GUI_INFO* gui) {
  const DWORD slot = gui->State.lpPrint;
  return slot != 0 ? mfp::ResolveSlotAs<PRINTSTATE>(slot) : nullptr;
}
