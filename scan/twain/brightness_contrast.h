// The brightness and contrast capabilities: a SET rewrites all three
// lookup-table sets at once (the last SET of the two wins), a RESET makes
// them identity. The tables reach a scan without the dialogs.
#pragma once

#include "adjust_settings.h"
#include "twain_types.h"

// All 1024 bytes of each set from the capability's formula: brightness b
// moves every value by 0.192 b, contrast c stretches (c > 0) or flattens
// (c < 0) around the middle.
void MakeCapabilityTables(TW_UINT16 cap, int value, AdjustTables& t);

// Enabling without the dialogs: the adjustments become neutral, then the
// negotiated brightness or contrast is applied again.
void NeutralAdjustmentsForScan();
