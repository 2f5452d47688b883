// Trace output of the user-interface DLL and the printer driver.
//
// Tracef(n, format, v1 .. vn) formats one text with the conversions of the
// 16-bit window system's wsprintf and n values (0 to 4), each conversion
// taking the next value: "%d", "%u", "%x" and "%c" print its low 16 bits,
// "%ld", "%lu" and "%lx" all 32, "%s" takes a string. The text is cut at
// 255 bytes (a cut text keeps its final line feed) and appended to
// "C:\\TEMP\\trace.out" under the root.
//
// Callers write lines in four shapes: "-> Name\n" on entry, "<- Name\n" on
// exit, "ERROR: ..." for failures and three blanks before information.
//
// The file is only written when the folder C:\TEMP exists and the name is
// a regular file or free. It is opened without following a link or waiting
// on a pipe, and once it passes MFP_TRACE_MAX bytes (default 4 MiB) it is
// renamed to trace.out.1 and begun anew. Processes tracing at once share
// the file under a lock: no line is torn, lost to a rotation or written
// into the renamed file. MFP_TRACE=0 turns tracing off.
#pragma once

#include <cstdint>
#include <type_traits>

#define TRACE_BUFFER_SIZE 256

// One value handed to Tracef: a number (taken as 32 bits) or a string.
struct TraceArg {
  enum Kind { kNone, kNumber, kString };
  Kind kind = kNone;
  uint32_t number = 0;
  const char* string = nullptr;

  TraceArg() = default;
  template <class T, class = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  TraceArg(T v) : kind(kNumber), number(uint32_t(v)) {}
  TraceArg(const char* s) : kind(kString), string(s) {}
  TraceArg(std::nullptr_t) : kind(kString) {}
  // Other pointers are refused at compile time: pass a number instead.
  template <class T, class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char>>>
  TraceArg(T* p) = delete;
};

// Formats `format` with the first n of the values into `out` (capacity
// bytes, at least 2) the way Tracef does. Answers the text's length.
int TraceFormat(char* out, int capacity, const char* format, const TraceArg* args, int n);

// Appends a formatted text to the trace file. Answers 0 when it was written
// and the file closed, -1 otherwise (also for n outside 0..4, and when
// memory runs out: it never throws).
int TracefArgs(int n, const char* format, const TraceArg* args) noexcept;

template <class... A>
int Tracef(int n, const char* format, A... values) {
  static_assert(sizeof...(A) <= 4, "Tracef takes at most four values");
  const TraceArg args[sizeof...(A) + 1] = {TraceArg(values)..., TraceArg()};
  return TracefArgs(n, format, args);
}

// "-> name\n" and "<- name\n".
inline int TraceEnter(const char* name) { return Tracef(1, "-> %s\n", name); }
inline int TraceLeave(const char* name) { return Tracef(1, "<- %s\n", name); }
