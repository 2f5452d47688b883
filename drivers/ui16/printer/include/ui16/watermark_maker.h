// Rendering a watermark of the list into files with the watermark maker
// program: a monochrome ".WM" file and, for colour models, a colour ".CWM"
// file, both record-stream recordings in the printer folder that the
// printer driver embeds into jobs.
//
// The request is a profile file "<t>.INI" ([MAKEWM]) beside them, named
// after one tick count t (eight upper-case hexadecimal digits), like the
// files it asks for. It is written safely: a text value holding a control
// character is refused before anything is written (it could start a new
// line and so a new key), and after writing, the section must hold exactly
// the request's keys with the values meant, else nothing is started. The
// maker is started with an argument vector (its path, the request's path),
// never through a shell, and waited for, with a time limit, before its
// results are read, before the request is rewritten for the colour run and
// before it is deleted. A maker that does not end in time is stopped and
// the files it may have begun are deleted.
#pragma once

#include <string>
#include <vector>

#include "ui16/watermark_record.h"
#include "win/types.h"

#define WM_MAKER_SECTION "MAKEWM"
#define WM_MAKER_VALUE "MakeWM"
#define WM_MAKER_PROGRAM "WM.EXE"
// The wait for one run of the maker.
#define WM_MAKER_WAIT_MS 30000

// What MakeWatermarkFiles needs to know of the printer and its model.
struct WatermarkMakerTarget {
  LPCSTR device;       // the printer's name
  LPCSTR folder;       // the printer folder, without a trailing backslash
  SHORT sPDL;          // the model's page language (3: image language)
  SHORT sColorMode;    // the model's colour mode (1 or 42: a colour model)
  DWORD ulResolution;  // used when the printer has no stored settings
};

// How the last request ended, for messages and tests.
enum class WatermarkMakerOutcome {
  kDone,        // the maker ended and its results were read
  kRefused,     // the request could not be written safely (nothing started)
  kNoMaker,     // no maker program was found or it could not be started
  kTimedOut,    // the maker did not end in time and was stopped
  kNoMemory,
};

// Renders `record`'s files: sets sWMResolution, tcMonoName, lWidth, lHeight,
// tcColorName and, for a text, bChanged ("text.FontChange"). Answers the
// maker's "Result" (65535 when it wrote none), or 0 when no request could
// be made, the maker could not be started or it did not end in time. With
// `monoOnly` no colour file is made. `outcome` (optional) tells which.
DWORD MakeWatermarkFiles(const WatermarkMakerTarget& target, watermark* record, BOOL monoOnly,
                         WatermarkMakerOutcome* outcome = nullptr);

// One key of the request. `text` values come from outside (stored lists,
// settings files) and must hold no control character.
struct WatermarkRequestKey {
  const char* name;
  std::string value;
  bool text;
};

// The request's keys in the order written, for the monochrome run or the
// colour run (the colour unchanged, "text.FontChange" 0): text keys for a
// record of any type but 2, picture keys for type 2; numbers in decimal; a
// monochrome run off the image language asks for the colour's grey.
std::vector<WatermarkRequestKey> WatermarkRequestKeys(const WatermarkMakerTarget& target, const watermark& record,
                                                      const std::string& outputFile, bool colourRun);

// Writes [MAKEWM] of `request` anew from `keys`: false (traced) when a text
// value holds a control character (nothing written then), a write fails or
// the section does not read back as exactly these keys and values.
bool WriteWatermarkRequest(const std::string& request, const std::vector<WatermarkRequestKey>& keys);

// The wait of every later run (tests shorten it); answers the previous one.
DWORD SetWatermarkMakerWait(DWORD milliseconds);

// True when `path` names a file this system renders for watermarks: directly
// inside `folder` (compared without regard to case), named eight hexadecimal
// digits with ".WM" or ".CWM". Only such files are ever deleted.
bool IsOwnWatermarkFile(LPCSTR folder, LPCSTR path);

// Deletes the record's rendered files (only files of IsOwnWatermarkFile;
// others are left and traced) and clears both paths. A record marked as
// drawn by the printer (tcMonoName equal to tcWMString) names no file: its
// paths are only cleared.
void DeleteWatermarkFiles(LPCSTR folder, watermark* record);
