// The reader's checks of the drawing records, apart from the framing.
#pragma once

#include <cstdarg>
#include <vector>

#include "metstream/reader.h"

namespace metstream::detail {

// What one drawing record holds: lists, flags, bounds, codes (called for
// records whose size is right).
void CheckContents(const Record& record, std::vector<Problem>& problems);

// The objects the drawing records name, over the whole stream: each must
// be written before its first use in its page or embedded recording
// (bitmaps: before, in the job), and only once there.
void CheckReferences(const std::vector<Record>& records, std::vector<Problem>& problems);

// Every bitmap the driver coded decodes to exactly its width and height
// (its pieces joined, its palette indexes inside its palette).
void CheckBitmaps(const Stream& stream, std::vector<Problem>& problems);

// A problem of a record: its type's name, then the formatted text.
__attribute__((format(printf, 3, 0))) void AddProblemV(std::vector<Problem>& problems, const Record& record,
                                                       const char* format, va_list args);

}  // namespace metstream::detail
