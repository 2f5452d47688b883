// The settings record of the build the core is compiled for, and the rules
// every record obeys. The layout (QLDEVMODE, DDIGUIINFO, GUI_INFO and their
// sizes) is the build's own, ui16/settings_record.h in the build's include
// folder; the functions below are declared once here and defined by each
// build beside its layout (bound at link time).
#pragma once

#include "ui16/devmode_public.h"
#include "ui16/record.h"
#include "ui16/record_views.h"
#include "ui16/settings_record.h"

// The build's views (ui16/record_views.h) name fields that not every
// build's record has: OverlayFolder, ModelNameCache, MediaName (empty
// TextFields where the record has no such field) and KeepDefaultSources.
// Fields of the same name in both records are read directly.

// Sets the media index of a kind of sheet (counted from 1; in the fax
// build's record it shares its bytes with the media's name). The fields lie
// at odd offsets, so they are assigned, never bound to a reference.
inline void SetMediaIndex(DDIGUIINFO& g, MediaKind kind, SHORT index) {
  switch (kind) {
    case kFrontMedia: g.sFrontMediaIndex = index; break;
    case kBackMedia: g.sBackMediaIndex = index; break;
    case kSeparatorMedia: g.sSeparatorMediaIndex = index; break;
    case kInsertPageMedia: g.sInsertPageMediaIndex = index; break;
    case kMediaType: g.sMediaTypeIndex = index; break;
  }
}

// The GUI block of a record, and the maker area behind it.
inline GUI_INFO* GuiInfo(QLDEVMODE* r) { return &r->gui.gui_info; }
inline const GUI_INFO* GuiInfo(const QLDEVMODE* r) { return &r->gui.gui_info; }

// The built-in template record (every field at its template value).
extern const QLDEVMODE DefaultDevMode;

// Answers whether a record may be used as a settings record of this build:
// dmSize + dmDriverExtra at least the record's size, the private version
// marker and the maker-area description. When `why` is given and the record fails,
// it receives a short text naming the failed check.
bool IsValidDevMode(const QLDEVMODE* record, const char** why = nullptr);

// Clears the run-time handle slots (State.lpPrint and State.lpPrompt, and
// the build's own). Called whenever a record is stored, loaded or merged,
// since a stored slot is stale.
void ClearRunTimeSlots(QLDEVMODE* record);

// Copies the run-time handle slots of `from` into `to` (a merge keeps the
// target's links).
void CopyRunTimeSlots(GUI_INFO* to, const GUI_INFO* from);
