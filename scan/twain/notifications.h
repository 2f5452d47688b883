// The two messages the source sends to its application through the source
// manager: a transfer is ready (Scan pressed, or enabling without the user
// interface), and a request to be closed (Close pressed).
#pragma once

#include "twain_types.h"

// The source manager's DSM_Entry in this process, or null: the manager
// loaded into the process globally, or the Linux manager's library when it
// is already loaded.
DSMENTRYPROC FindSourceManagerEntry();

// State 600, then MSG_XFERREADY to the application. A missing source
// manager is ignored.
void NotifyXferReady();

// MSG_CLOSEDSREQ to the application (the state stays), then the scanner's
// pipes are closed.
void RequestCloseDs();
