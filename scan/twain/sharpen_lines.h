// The sharpness filter of the sharp setting (1, 2, 3 sharpen, -1, -2
// smooth) over the lines of an image that arrive in blocks: every line is
// filtered with its true neighbours, the first line of the image with
// itself above it and the last with itself below it. The edge columns stay.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "win/types.h"

// Whether `sharp` selects a filter (0 and values outside -2..3 do not).
bool SharpFilterExists(int sharp);

class LineSharpener {
 public:
  // Lines of `pixels` pixels (3-byte in colour), `lineBytes` apart.
  LineSharpener(int sharp, unsigned pixels, bool color, size_t lineBytes);

  bool Active() const { return active_; }

  // Filters `count` lines at `lines` in place. `below` is the unfiltered
  // line that follows them, or null at the end of the image. The lines are
  // split into `parts` runs filtered at once (parallel_parts.h); the result
  // is the same for any number of parts. `done`, when set, is called with
  // each run of lines as soon as they are filtered (while they are in the
  // cache), on the thread that filtered them.
  using DoneLines = std::function<void(BYTE* lines, unsigned count)>;
  void Filter(BYTE* lines, unsigned count, const BYTE* below, unsigned parts = 1, const DoneLines& done = {});

  // Filters `count` lines at `lines` into as many lines at `out` (the same
  // stride), leaving `lines` as they are. The line before the first and
  // the one after the last are read there, but where `first` (`last`)
  // says the first (last) is the image's own, which then stands in for
  // its missing neighbour. Parts and `done` as in Filter (`done` is given
  // the lines at `out`).
  void FilterApart(const BYTE* lines, unsigned count, BYTE* out, bool first, bool last, unsigned parts = 1,
                   const DoneLines& done = {});

 private:
  void Run(BYTE* destination, const BYTE* source, unsigned rows, bool apart = false) const;
  // Lines [line, line + rows) of FilterApart's, through `scratch` (three
  // lines) when they are one line at an edge of the image.
  void RunApart(BYTE* out, const BYTE* lines, unsigned line, unsigned rows, unsigned count, bool first, bool last,
                BYTE* scratch) const;
  // Filters a run of lines given the unfiltered lines around it (null: the
  // run's own first or last line), through `scratch`.
  void FilterRun(BYTE* lines, unsigned count, const BYTE* above, const BYTE* below, BYTE* scratch,
                 const DoneLines& done) const;

  bool active_ = false;
  int sharp_;
  unsigned pixels_;
  bool color_;
  size_t lineBytes_;
  unsigned chunkLines_;
  bool first_ = true;
  // Per part: the line above, a chunk of lines, the line below.
  std::vector<std::vector<BYTE>> scratch_;
  std::vector<BYTE> above_;  // the unfiltered last line of the last call
};

// A whole image of `height` rows of `rowBytes` bytes at once.
void SharpenImage(BYTE* pixels, unsigned width, unsigned height, size_t rowBytes, bool color, int sharp);
