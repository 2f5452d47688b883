// The page start decisions: what each page the driver starts is (an
// ordinary page, a front cover, a booklet page, a separator, an exception
// or inserted page, or a blank side that must come first) and on which bin,
// paper and media it goes. GUISTARTPAGE (ui16/job.h) places the sheet data
// and calls DecidePage.
//
// A page decided as a blank side (sPPS 0) takes the page counter back, so
// the driver's next call starts the same document page again.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "ui16/xpi.h"
#include "win/types.h"

// Fills `page` for the next page of the job and moves the job state on.
// `imageLanguage` selects the output-module road (exception pages) over the
// PJL road (inserted pages).
void DecidePage(PRINTJOB* job, QLDEVMODE* record, const DEVMODE* dm, const PRNINFO* info, bool imageLanguage,
                PGINFO* page);

// 1 when page `page` (on the back of a sheet when `backSide`) is an
// exception page of one of the job's exception styles (as many as the
// record's exception data count, at most 3); `hits` (3 entries, optional)
// marks the styles that hit. A watermark style that applies sets
// *wmException (optional) to its number + 1 without counting as a hit; a
// picture-watermark style that applies marks `pictures` (3 entries,
// optional), likewise without counting.
int IsExceptionPage(const PRINTJOB* job, LONG page, BOOL backSide, SHORT* hits, BYTE* wmException,
                    BYTE* pictures = nullptr);

// The model's scale target for paper `paper`, or 0.
SHORT GetScaledPaperSize(const PRNINFO* info, SHORT paper);
