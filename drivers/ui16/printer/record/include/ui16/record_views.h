// Where the printer build's record keeps what the settings core reads under
// the names of ui16/devmode.h. The printer build caches no model name and
// keeps media as indexes only, so those views are empty.
#pragma once

#include "ui16/settings_record.h"
#include "ui16/text_field.h"

template <class Gui>
TextFieldOf<Gui> OverlayFolder(Gui& g) { return {g.tcOverlayDir, sizeof g.tcOverlayDir}; }
template <class Gui>
TextFieldOf<Gui> ModelNameCache(Gui&) { return {}; }
template <class Priv>
TextFieldOf<Priv> MediaName(Priv&, MediaKind) { return {}; }
inline void KeepDefaultSources(GUI_INFO&) {}
