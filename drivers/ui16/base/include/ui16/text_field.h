// A text field of a settings record seen through a build's view of it
// (ui16/record_views.h of each build): its bytes and width, or no field at
// all where the build's record has none. A view of a const record is
// read-only.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

template <class Char>
struct BasicTextField {
  Char* text = nullptr;
  size_t size = 0;

  bool exists() const { return text != nullptr; }
  // The field's text up to its terminator or its width.
  size_t length() const { return text != nullptr ? strnlen(text, size) : 0; }
};

using TextField = BasicTextField<char>;

// The field type of a view of a record part of type `Part` (const or not).
template <class Part>
using TextFieldOf = BasicTextField<std::conditional_t<std::is_const_v<Part>, const char, char>>;

// The kinds of sheet whose media a record names.
enum MediaKind { kMediaType, kFrontMedia, kBackMedia, kSeparatorMedia, kInsertPageMedia };
