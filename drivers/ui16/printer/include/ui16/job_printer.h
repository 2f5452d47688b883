// The printer build's job functions beyond those every build exports
// (ui16/job.h): the PJL job text the driver asks for after GUISTARTJOB, and
// the exception pages a job of the output-module road takes.
#pragma once

#include <string>

#include "ui16/devmode.h"
#include "ui16/job_state.h"
#include "ui16/watermark_record.h"
#include "win/types.h"

#define GUI_ORD_STARTJOBPJL 20

extern "C" {

// The PJL job-start text of the started job into `buffer` (8192 bytes),
// with its PJL file spliced in. Answers 1; 0 when there is no started job
// or the whole text does not fit, with the buffer empty and the job state
// released (the driver then does not start the job).
LONG GUISTARTJOBPJL(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPSTR buffer);

}  // extern "C"

// What the job start takes of a picture-watermark style (type 6): the index
// of its watermark in the list (-1: none), whether it lies over the page
// (bOver) and its opacity (bAlpha).
struct StylePicture {
  int watermark = -1;
  BYTE bOver = 0;
  BYTE bAlpha = 0;
};

// Copies at most three exception styles and the blocks of page numbers
// that name them from the settings' exception data into the job, decoded
// by the bounded coder of ui16/exception_styles.h. Data that run past their
// area (a style size below its header or beyond the area, counts that claim
// more than it holds, a style's name not ending inside it) or a block of
// more pages than a job block holds are dropped whole: the job then has no
// exception pages. A picture-watermark style is matched with the watermark
// list (`list`, `count` entries) into `pictures` (3 entries). Answers the
// number of picture-watermark styles that found their watermark.
int CopyExceptionPages(const DDIGUIINFO* priv, PRINTJOB* job, const watermark* list, int count,
                       StylePicture pictures[3]);

// The index of the first watermark of `list` whose monochrome file is named
// and equals (without regard to case) the picture style's file `name`;
// else -1.
int FindWatermarkByFile(const std::string& name, const watermark* list, int count);
