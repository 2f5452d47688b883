// The handlers of the image transfers and of the triplets around them.
#pragma once

#include "source_state.h"

TW_UINT16 OnPendingXfers(const TripletCall& call);
TW_UINT16 OnSetupMemXfer(const TripletCall& call);
TW_UINT16 OnSetupFileXfer(const TripletCall& call);
TW_UINT16 OnXferGroup(const TripletCall& call);
TW_UINT16 OnImageInfo(const TripletCall& call);

// The transfers: a packed bitmap in memory, a BMP or TIFF file, strips.
TW_UINT16 OnImageNativeXfer(const TripletCall& call);
TW_UINT16 OnImageFileXfer(const TripletCall& call);
TW_UINT16 OnImageMemXfer(const TripletCall& call);

// Ends a memory transfer still in its strips (the source is closed).
void AbortMemoryTransfer();
