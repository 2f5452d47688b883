// The job and page records of the record stream: the job header and end,
// page headers and ends, the page size, end and label records of
// recordings, overlay references and raw data. Each writer answers 1, or 0
// when the stream could not be written.
#pragma once

#include "pdevice.h"

namespace imgdrv {

// The job header with the job data the user-interface module left in the
// job data buffer (sJobDataLen bytes).
BOOL WriteJobHeader(PDEVICE* dev);

// The job end with `size` bytes of end data.
BOOL WriteJobEnd(PDEVICE* dev, const BYTE* data, DWORD size);

// A page header for page description `page` with the page data in the job
// data buffer. `flags` are added to the page's own; `empty` marks a page
// without content (one page per sheet, the overlay id at offset 44 when
// the flags ask for one).
BOOL WritePageHeader(PDEVICE* dev, const PGINFO& page, DWORD flags, bool empty, DWORD overlayId);

// A page end; with `trailing` the paper of the trailing page is described.
BOOL WritePageEnd(PDEVICE* dev, const PGINFO* trailing);

BOOL WritePageSize(PDEVICE* dev, LONG width, LONG height);
BOOL WriteEnd(PDEVICE* dev);
BOOL WriteLabel(PDEVICE* dev, const char* name);
BOOL WriteRawData(PDEVICE* dev, const BYTE* data, WORD size);

// The overlay and watermark references of the current page.
BOOL WriteOverlayRefs(PDEVICE* dev, const PGINFO& page);

// The position code of a watermark record (its byte at offset 168).
BYTE PositionCode(BYTE value);

}  // namespace imgdrv
