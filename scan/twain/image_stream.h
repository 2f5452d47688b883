// The processed image of a final scan, made a band at a time as a transfer
// reads it: the raw lines (turned band by band from the raw file's view),
// filtered, adjusted and packed into image lines, so that no processed
// copy of the whole image is ever held. Reading shows the processing's
// progress ("Transferring <type>") and may be cancelled there.
#pragma once

#include "scan_session.h"

// Reads the raw image of the final scan whose window is set and prepares
// its processing; kDone leaves the stream open at the first image line.
ScanResult OpenImageStream();

// The next `count` image lines, Geometry().bytesPerLine bytes each, one
// after the other at `out`. Past the image's last line it fails.
ScanResult ReadImageLines(BYTE* out, DWORD count);

// The writing phase's indicator over the end of a transfer, once every
// line is read: it may be cancelled at its start, then shows 100%.
ScanResult FinishTransferProgress();

// Ends the stream (and the raw file under it) when one is open.
void CloseImageStream();
