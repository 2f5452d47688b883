// Filling the output-module job data (ui16/ocm_data.h) from a settings
// record and its model: the same content at job start, every sheet and job
// end. The fax fields (destinations and copies) are the job start's own.
#pragma once

#include "ui16/devmode.h"
#include "ui16/ocm_data.h"
#include "ui16/xpi.h"
#include "win/types.h"

// Fills `out` whole from `record` of printer `device`. An empty model name
// in the record is looked up for the printer first and kept in the record.
void devmode2ocmdata(LPCSTR device, QLDEVMODE* record, ui16::ocm_data* out, const PRNINFO* info);
