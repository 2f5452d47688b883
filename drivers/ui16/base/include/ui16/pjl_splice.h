// The splice of a PJL file named on a "@PJL SET QLPJLFILE=" line of a job
// text.
#pragma once

#include <string>

#define PJL_SPLICE_PREFIX "@PJL SET QLPJLFILE="
#define PJL_SPLICE_FILE_MAX (16L * 1024 * 1024)

// Replaces the first line that begins with "@PJL SET QLPJLFILE=" by the
// content of the file it names. Only a line the builder made can begin so
// (settings and document texts never hold a line break), and only a
// regular file (not a link) directly in the driver's folder (the system
// directory) is read; a line naming any other file, or a file that cannot be read, is
// removed. A line not ended by CR LF or LF CR leaves the text unchanged.
//
// The file is not deleted here: `splicedFile` receives its path (empty when
// nothing was spliced), to be deleted once the text has been placed.
void file2pjl(std::string& text, std::string& splicedFile);

// Deletes the file a splice used (traced on failure); empty is ignored.
void DeleteSplicedFile(const std::string& path);
