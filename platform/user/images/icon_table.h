// The icon and cursor records behind their handles. Internal to the
// platform.
#pragma once

#include <memory>

#include "win/images.h"

namespace mfp::user {

// Reads an icon's or cursor's image (information header, colours, colour
// bits, mask) of `size` bytes; false (ERROR_INVALID_DATA) when it is not a
// whole one. `hot` is kept within the picture.
bool ParseIconImage(const BYTE* data, size_t size, bool cursor, POINT hot, IconPicture* out);
// A handle for a new record.
HICON AddIcon(std::unique_ptr<IconPicture> picture);
// A record's copy; false for a handle that is no record.
bool CopyIconPicture(HICON icon, IconPicture* out);
// Frees a record made from a file; a shared one stays. False for a handle
// that is no record.
bool DestroyIconRecord(HICON icon);
// Icon or cursor `name` of a module (shared), or with `fromFile` of an
// .ICO / .CUR file at a Windows path (its own); the image nearest `want`
// pixels wide (0: 32).
HICON LoadIconImage(HINSTANCE instance, LPCSTR name, bool cursor, int want, bool fromFile);
// The picture of a system icon (IDI_...); false for other ids.
bool SystemIconPicture(uintptr_t id, IconPicture* out);

}  // namespace mfp::user
