// The job state record `print`: what the DLL keeps about one job between
// its start and its end, found through the job-state slot of the settings
// record's GUI block (gui_info.State.lpPrint, a typed slot of the platform
// handle table). It lives in memory only.
#pragma once

#include "ui16/devmode.h"
#include "ui16/exception_data.h"
#include "ui16/xpi.h"
#include "win/types.h"

#define JOB_EXCEPTION_STYLES 3   // exception styles the job state follows
#define JOB_WATERMARK_PATH 260

// Insert kinds (sInsertPages).
#define INSERT_NONE 0
#define INSERT_BLANK 1
#define INSERT_SIMPLEX 2
#define INSERT_DUPLEX 3
#define INSERT_SIMPLEX_TAB 4
#define INSERT_DUPLEX_TAB 5

struct PRINTJOB {
  LONG lPage = 0;               // number of the page being started; 0 before the first
  SHORT sFrontCover = 0;        // 1 blank, 2 printed cover still to come; 0 once done
  const BYTE* lpExceptionInfo = nullptr;  // gui_info.ExceptionData of the current call
  ExceptionStyle ExceptionStyles[JOB_EXCEPTION_STYLES] = {};
  ExceptionBlock ExceptionBlocks[JOB_EXCEPTION_STYLES] = {};
  BYTE bExceptionIndex[JOB_EXCEPTION_STYLES] = {};  // next listed page of each style
  // The last page a blank exception of an odd/even style was made for, so
  // that the repeated call for that page prints it instead of another blank.
  LONG lBlankExceptionPage[JOB_EXCEPTION_STYLES] = {};
  // The driver's WMINFO record a picture-watermark style puts on its pages
  // (0: none).
  SHORT sStyleWatermark[JOB_EXCEPTION_STYLES] = {};
  SHORT sInsertPages = INSERT_NONE;
  SHORT sInsertList[QL_INSERTPAGE_COUNT + 1] = {};  // page numbers, ends at a 0 entry;
                                                   // a negative number is a blank tab
  SHORT sInsertIndex = 0;
  SHORT bInsertBefore = 0;
  SHORT bBackSideNext = 0;
  SHORT bInterleaveNext = 0;
  SHORT dmPaperSize = 0;        // paper and source of the previous page
  SHORT dmDefaultSource = 0;
  SHORT bBlankBackNext = 0;
  char tcWatermarkFilename[JOB_WATERMARK_PATH] = {};  // deleted at the job end
  // The cover page the cover-page program made for this job: the only one
  // its watermark may embed; deleted at the job end.
  char tcCoverPageFile[JOB_WATERMARK_PATH] = {};
  LPPRNINFO lpPrnInfo = nullptr;  // owned
  HFILE hXPI = HFILE_ERROR;       // the model file, open for the whole job
};

// The job state linked to a settings record's GUI block, or null.
PRINTJOB* ActiveJobState(const GUI_INFO* gui);

// Makes a zero-filled job state and links it to the GUI block (a state
// still linked there is released first). Null when no memory.
PRINTJOB* CreateJobState(GUI_INFO* gui);

// Closes the model file, frees the description and the state, and clears
// the link in the GUI block. Null is ignored.
void ReleaseJobState(GUI_INFO* gui, PRINTJOB* job);

// Entry k of the insert list; 0 beyond its end.
SHORT InsertEntry(const PRINTJOB* job, int k);

// Duplex jobs have dmDuplex 2 or 3.
inline bool IsDuplexJob(const DEVMODE* dm) { return dm->dmDuplex == 2 || dm->dmDuplex == 3; }

// The whole settings record whose private part the driver passes.
inline QLDEVMODE* RecordOfPrivate(DDIGUIINFO* priv) {
  return reinterpret_cast<QLDEVMODE*>(reinterpret_cast<BYTE*>(priv) - QL_PUBLIC_SIZE);
}
