// Where the fax build's record keeps what the settings core reads under the
// names of ui16/devmode.h: the overlay folder, the cached model name and the
// media names that share their bytes with the media indexes.
#pragma once

#include "ui16/settings_record.h"
#include "ui16/text_field.h"

template <class Gui>
TextFieldOf<Gui> OverlayFolder(Gui& g) { return {g.tcDir, sizeof g.tcDir}; }
template <class Gui>
TextFieldOf<Gui> ModelNameCache(Gui& g) { return {g.tcModelName, sizeof g.tcModelName}; }

template <class Priv>
TextFieldOf<Priv> MediaName(Priv& g, MediaKind kind) {
  switch (kind) {
    case kMediaType: return {g.cMediaType, sizeof g.cMediaType};
    case kFrontMedia: return {g.cFrontMedia, sizeof g.cFrontMedia};
    case kBackMedia: return {g.cBackMedia, sizeof g.cBackMedia};
    case kSeparatorMedia: return {g.cSeparatorMedia, sizeof g.cSeparatorMedia};
    case kInsertPageMedia: return {g.cInsertPageMedia, sizeof g.cInsertPageMedia};
  }
  return {};
}

// The installed sources when the defaults were made (kept in ulSource).
inline void KeepDefaultSources(GUI_INFO& g) { g.ulSource = g.DeviceInfo.dwSources; }
