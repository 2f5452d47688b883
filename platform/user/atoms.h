// The user's atom table: names of window classes and registered window
// messages, numbered 0xC000 to 0xFFFF in the same way in every process of
// the user. Internal to the platform.
//
// The table is the file <root>/run/atoms: an 8-byte header "MFPATOM1",
// then one entry per name in registration order (a length byte, 1 to 255,
// and the name's bytes, Windows-1252). The atom of entry i is 0xC000 + i.
// Names compare without regard to case; the file only grows, under an
// exclusive flock, so entries read once stay true and are cached.
#pragma once

#include <string>

#include "win/types.h"

namespace mfp::user {

constexpr ATOM kFirstAtom = 0xC000;

// The atom of a name; with `create` a new entry is added for an unknown
// one. 0 with the last error set: ERROR_INVALID_PARAMETER for an empty
// name or one longer than 255 bytes, ERROR_FILE_NOT_FOUND for an unknown
// name without `create`, ERROR_NOT_ENOUGH_QUOTA when the table is full.
ATOM AtomOfName(const char* name, bool create);

// The name behind an atom; false for an atom no process registered.
bool NameOfAtom(ATOM atom, std::string& name);

}  // namespace mfp::user
