// The logs of what headless windows were asked (message boxes, help
// calls): each line to stderr and appended to <root>/run/<file>. Internal
// to the platform.
#pragma once

#include <string>

namespace mfp::user {

// A text as one log line: control characters as escapes, in UTF-8.
std::string LogText(const char* text);

// Writes the line to stderr and appends it to the run folder's `file` in
// one write, so lines of processes logging at once do not mix.
void AppendRunLog(const char* file, const std::string& line);

}  // namespace mfp::user
