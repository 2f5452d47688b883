// The DAT_USERINTERFACE triplets: enabling the source with or without its
// dialogs, and disabling it.
#pragma once

#include "source_state.h"

TW_UINT16 OnUserInterface(const TripletCall& call);

// Takes down what enabling set up (the dialogs); used by MSG_DISABLEDS and
// by MSG_CLOSEDS from an enabled state.
void TeardownUserInterface(bool hideFirst);
