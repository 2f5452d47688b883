// Settings counted in printer dots follow a change of resolution: the
// watermark position, the binding margins, the page margins, the page
// border's width and the two booklet margins (and what the build adds,
// ui16/build_hooks.h RescaleBuildLengths).
#pragma once

#include "ui16/devmode.h"

// Rescales by newResolution / oldResolution (a 64-bit product, then the
// division; each result held to its field's range). Nothing changes unless
// both resolutions are above 0 and differ; answers whether it rescaled.
bool RescaleDotLengths(DDIGUIINFO& priv, LONG newResolution, LONG oldResolution);

// `value` * newResolution / oldResolution held to the range of T.
template <class T>
T ScaledLength(T value, LONG newResolution, LONG oldResolution);
