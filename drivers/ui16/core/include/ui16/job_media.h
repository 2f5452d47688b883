// Media names of pages: a settings record names the media of each kind of
// page (ordinary, front and back cover, separator, insert, exception) by an
// index into the model's media table, and a paper source of 2000 or more
// stands for a media row itself (the page then goes to bin 1025).
#pragma once

#include "ui16/job_records.h"
#include "ui16/xpi.h"

#define MEDIA_SOURCE_BASE 2000

// The name of media index `index` (row index - 1 of the model's media
// table) into `out` (JOB_MEDIA_NAME_SIZE bytes, always terminated).
//
// The settings field that holds the index shares its 16 bytes with the
// media's name, and records made by the defaults hold the name. So an index
// outside the table is read as that name (`field`, when given) and answered
// when a media row of that name exists (without regard to case); anything
// else, index 0 and a model without media rows give an empty name.
void MediaNameOfIndex(const PRNINFO* info, SHORT index, const char* field, char* out);

// The name of media row `source` - 2000 for a source of 2000 or more; an
// empty name when the model has no such row.
void MediaNameOfSource(const PRNINFO* info, int source, char* out);

