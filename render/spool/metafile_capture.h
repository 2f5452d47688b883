// MetCapture: a copy of the job's metafile for looking at later, made after
// the engine has ended when the printer's printer data "MetCapture" names a
// file. The value is the file's path, or a path with one conversion of the
// job number ("C:\\CAPTURE\\job%04u.met"); nothing else in it is taken as a
// format. The copy replaces a file of that name. Any failure makes no copy.
#pragma once

#include <string>

#include "win/types.h"

namespace spoolrender {

// The copy's path from the value: the value itself, or the one conversion
// (%u, %d, %i, %x or %X, with an optional 0 flag, a width of at most two
// digits and an optional l) of `jobId`. Empty when the value is empty,
// holds any other "%", more than one conversion, or gives a path of
// MAX_PATH characters or more.
std::string CaptureTarget(const std::string& value, DWORD jobId);

// Copies `metafile` where printer `printer`'s MetCapture names; true when
// a copy was made.
bool CaptureMetafile(const std::string& printer, const std::string& metafile, DWORD jobId);

}  // namespace spoolrender
