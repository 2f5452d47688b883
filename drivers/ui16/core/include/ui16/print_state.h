// The job state record `print` of a running job. Job control allocates it
// at the job's start, registers it as a typed handle slot of PRINTSTATE in
// gui_info.State.lpPrint and releases both at the job's end. It lives in
// memory only (native fields).
//
// The query functions use what the job has loaded: its model description
// and its open model file. Job control keeps the rest of its state here.
#pragma once

#include "ui16/devmode.h"
#include "ui16/xpi.h"

typedef struct tagPRINTSTATE {
  LPPRNINFO lpPrnInfo;  // the job's model description, owned by the job
  HFILE hXPI;           // the model file, open read-only for the whole job
} PRINTSTATE, *LPPRINTSTATE;

// The running job of a settings record, or null: a slot that names no live
// job state (a stored or foreign record) answers null.
LPPRINTSTATE RunningJob(const GUI_INFO* gui);
