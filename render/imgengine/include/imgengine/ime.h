// The image engine's entry ImeRender and the blocks handed to it.
//
// The render program (render/spool) and the print processor
// (spooler/printproc) make these blocks and call ImeRender of the render
// library (imgengine) once per job:
//
//   ImeRender(printer, job id, channel, output module, options, log,
//             metafile, callback context, 0, 0, callback)
//
// The engine reads the job's record stream from the metafile handle as the
// channel says more of it is there, loads the output module (a bare module
// name, found on the module search path), drives the module's slots per
// document, sheet and band, and hands everything the module writes to the
// callback. It answers 0 when the whole job was rendered and its last byte
// handed over, another value when it failed or was stopped (the log file
// of the log context says why).
//
// The channel. The caller posts the stream length at the start of each
// finished page (PostPageEnd), the whole stream length once the document
// is complete (PostDocumentEnd) and the stop (PostStop); each post sets the
// work event. The engine takes what was posted (TakeNews: the items are
// removed, the work event reset, the taken event set) and stops soon after
// the stop flag is set. Everything in the channel is guarded by its lock.
//
// The blocks only live in memory and are shared by modules of one process,
// so their fields are native; their order is the one the render program
// and the engine have always agreed on.
#pragma once

#include <string>
#include <vector>

#include "win/thread.h"
#include "win/types.h"

// RenderOptions flags.
#define IME_OPTION_G 0x1  // -g

struct RenderOptions {
  DWORD size;        // sizeof(RenderOptions): 44
  DWORD flags;       // IME_OPTION_*
  DWORD bufferSize;  // -b, 0 when not given
  DWORD reserved[8];
};
static_assert(sizeof(RenderOptions) == 44);

// What the caller posted and the engine has not taken yet.
struct RenderItemList {
  DWORD finalFlag;      // 1 once the document is complete
  DWORD stopFlag;       // 1 once cancelled or failed
  DWORD firstSequence;  // page sequence number of items[0]
  DWORD count;
  DWORD finalValue;     // the whole stream length
  DWORD* items;         // stream lengths at page starts; grows by 32 entries
};

struct RenderChannel {
  CRITICAL_SECTION lock;
  HANDLE work;   // manual reset; set by each post, reset by the engine
  HANDLE taken;  // manual reset; reset by each page post, set by the engine
  RenderItemList* list;
};

// The log file's context: one per process, also the value of the thread
// slot of the threads that log. The path text follows the block.
struct LogContext {
  const char* path;  // the log file ("...\\imeLog.txt")
  const char* name;  // null
  DWORD reserved1[4];
  DWORD startTime;   // seconds since 1970
  DWORD reserved2[3];
  LONGLONG frequency;  // performance-counter ticks per second
  CRITICAL_SECTION lock;  // taken by every writer of the log
};

// Appends `count` bytes of output; 1, or 0 when they cannot be taken (the
// job is then to stop).
typedef BOOL (*ImeOutputCallback)(void* context, const void* data, DWORD count);

typedef DWORD (*ImeRenderFn)(const char* printer, DWORD jobId, RenderChannel* channel, const char* module,
                             const RenderOptions* options, LogContext* log, HANDLE metafile, void* context,
                             ULONG_PTR reserved1, ULONG_PTR reserved2, ImeOutputCallback callback);
#define IME_RENDER_EXPORT "ImeRender"

// Answers of ImeRender besides 0.
#define IME_FAILED 1     // the job could not be rendered
#define IME_STOPPED 2    // the stop flag ended it
#define IME_NO_OUTPUT 3  // the callback refused the output

namespace ime {

// The channel, made with its events and lock; null when it cannot be made.
RenderChannel* CreateRenderChannel();
void DestroyRenderChannel(RenderChannel* channel);

// The producer's posts. PostPageEnd is false when the list cannot grow.
bool PostPageEnd(RenderChannel* channel, DWORD streamLength);
void PostDocumentEnd(RenderChannel* channel, DWORD streamLength);
void PostStop(RenderChannel* channel);

// What the engine learns at one look.
struct ChannelNews {
  DWORD firstSequence = 0;
  std::vector<DWORD> items;
  bool final = false;
  DWORD finalValue = 0;
  bool stop = false;
};
ChannelNews TakeNews(RenderChannel* channel);

// The log file the registry names: OutputDir of HKLM "SOFTWARE\\Velloran
// Imaging" (else "c:\\Temp\\"), a backslash added unless it ends in one or
// a slash, then "imeLog.txt". A directory whose log path would not fit
// MAX_PATH is passed over for the default one.
std::string LogFilePath();
// The context for `path`, or null when memory is short.
LogContext* CreateLogContext(const std::string& path);
void FreeLogContext(LogContext* log);

// `name` with ".dll" appended unless the text from its last "." on is
// ".dll" (compared without case): how the render library and the output
// module are named on the command line and in printer data.
std::string WithDllExtension(const std::string& name);

}  // namespace ime
