// Steps of the job start that every build's GUISTARTJOB takes: the overlay
// path, the insert-page list of the PJL road, the colour commands and the
// model opened for the job; and each build's job start and job end behind
// the shared entries GUISTARTJOB and GUIENDJOB.
#pragma once

#include <cstddef>

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "win/types.h"

// A plain overlay file name of the settings joined to the overlay folder
// into `out`, when both are whole in their fields, the path fits and the
// file exists.
bool OverlayPath(const GUI_INFO& gui, const char* name, size_t nameSize, char* out, size_t outSize);

// The PJL road's insert list, read from the GUI block at the offset the
// settings give, never beyond the block and never more than it holds;
// simplex jobs take the simplex form of the duplex insert kinds.
void TakeInsertList(const QLDEVMODE* record, const DEVMODE* dm, PRINTJOB* job);

// The model's colour commands and the settings' offsets into them.
void FillColorCommands(const QLDEVMODE* record, HFILE xpi, COLORINFO* color);

// Opens the settings' model file and loads its description into the job.
bool OpenJobModel(PRINTJOB* job, const GUI_INFO& gui);

// The build's own job start behind GUISTARTJOB (each build has its file).
int StartJob(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPVOID out, MAKEOVL* makeOvl, JOBINFO* info);

// The build's own job end behind GUIENDJOB (each build has its file):
// JOB_DONE with the job state released, JOB_GROW_BUFFER with it kept for
// the repeated call, or a failure with it released.
int EndJob(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end);
