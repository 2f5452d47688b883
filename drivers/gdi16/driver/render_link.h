// The two roads of a job's output, and the link to the render program.
//
// On a spooled port the record stream itself goes into the spool job. When
// the printer must receive finished data (a printer set to print directly,
// the "FILE:" port or a file path) the job is rendered locally: the stream
// goes into the temporary metafile, the render program is started on it,
// and the rendered bytes it hands back through window messages go into the
// spool job.
//
// The render program gets its arguments as one vector (the printer name
// and the metafile path are single arguments whatever they hold), is found
// by bare name along the platform's program search path, and its window
// (class "QLImageEngWnd", titled with the metafile path, shown by the
// process just started) is waited for a bounded time. Every message to it
// has a bounded wait too, so a program that hangs fails the job instead of
// holding the application. A program whose window does not come, or whose
// link fails later, is cancelled and, if it does not end by itself, ended
// by the driver; the link is then over for the rest of the job.
#pragma once

#include <string>
#include <vector>

#include "pdevice.h"
#include "win/messages.h"

namespace imgdrv {

#define RENDER_WINDOW_CLASS "QLImageEngWnd"

// The messages of the protocol.
constexpr UINT kRenderDocumentEnd = WM_USER;    // lParam: the whole stream's length
constexpr UINT kRenderCancel = WM_USER + 1;     // 1 done, 2 still stopping, <= 0 gone
constexpr UINT kRenderPageEnd = WM_USER + 2;    // lParam: stream length at the page's start
// WM_GETTEXT(kPullSize, buffer) pulls data: the first byte is the status.
constexpr WPARAM kPullSize = 16312;
constexpr BYTE kStatusData = 3;      // answer - 1 bytes follow
constexpr BYTE kStatusFailed = 4;    // no more data: the rendering failed or was cancelled
constexpr BYTE kStatusFinished = 5;  // no more data: done

constexpr int kIdleAnswers = 7;   // answers without data or status that end a pull
constexpr int kCancelTries = 6;
constexpr DWORD kRenderBufferSize = 4194304;  // the -b argument
// The wait for the program's window, in milliseconds; $MFP_RENDER_WINDOW_WAIT
// gives another.
constexpr DWORD kRenderWindowWait = 10000;
// The wait for an answer to one message; $MFP_RENDER_ANSWER_WAIT gives
// another. The program answers from a thread that does not render.
constexpr DWORD kRenderAnswerWait = 60000;

// Opens the job's spool job and, for a recording job, writes the magic
// record and chooses the road (rendering locally: the metafile and the
// render program). 1, or 0 with nothing left open (the metafile deleted,
// the spool job deleted).
BOOL OpenSpoolJob(PDEVICE* dev);

// A recording job's page ended at stream position `position`: the records
// are flushed, and on the local road the program is told and the rendered
// data pulled (up to the first short answer). 1 or 0.
BOOL EndRenderPage(PDEVICE* dev, DWORD position);

// The whole stream (`length` bytes, the job end record included) is
// written: flushed, and on the local road the program is told. 1 or 0.
BOOL SignalRenderEnd(PDEVICE* dev, DWORD length);

// Pulls rendered data into the spool job: in page mode up to the first
// answer shorter than a full pull, in end mode until the program says it
// finished. Seven answers without data or a known status, an answer larger
// than the pull area, a failed write or an unanswered message fail the
// pull; a failure cancels the program and ends the link. 1 or 0.
BOOL PullRenderedData(PDEVICE* dev, bool untilEnd);

// Asks the program to stop (again while it answers that it is stopping, at
// most kCancelTries times); the last answer.
LRESULT CancelRender(PDEVICE* dev);

// ENDDOC: the last data pulled, the metafile deleted and the spool job
// closed for printing; after any failure the spool job is deleted instead.
// 1 or 0.
BOOL CloseSpoolJob(PDEVICE* dev);

// ABORTDOC: the program cancelled, the metafile and the spool job deleted.
void AbortSpoolJob(PDEVICE* dev);

// The render program's argument vector for the job's metafile `path`:
// program, -o module, -r library, -p printer, -j number, -b size, path.
// False when one of the three files is not found or its name is no plain
// file name (the vector is still complete).
bool RenderArguments(const PDEVICE* dev, const char* path, std::vector<std::string>* words);

// The command line of those words: it splits back into exactly them (the
// platform starts the program with that vector, never through a shell),
// and for ordinary names it has the usual shape: the printer name in
// quotes, two blanks before -b.
std::string RenderCommandLine(const std::vector<std::string>& words);

}  // namespace imgdrv
