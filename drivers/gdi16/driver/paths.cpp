// Paths: BEGIN_PATH opens a level (up to three), END_PATH closes one and, at
// the outermost, draws the path, keeps it as the clip path, or drops it.
// The path state always ends with the outermost END_PATH, whatever the
// answer, and at every page end.
#include <cstring>

#include "clip_records.h"
#include "output.h"

namespace imgdrv {
namespace {

constexpr SHORT kRenderClip = 0, kRenderOutline = 1, kRenderFill = 2;

// The pen and brush of a path description (the brush's origin is 0, 0). A
// description cannot carry a pattern, so a brush style from BS_PATTERN on
// is taken as hollow.
void RealizeDescription(PDEVICE* dev, const PathInfo& info, RealizedPen* pen, RealizedBrush* brush) {
  DDILOGPEN lp{};
  lp.lopnStyle = info.penStyle;
  lp.lopnWidthX = info.penWidthX;
  lp.lopnWidthY = info.penWidthY;
  lp.lopnColor = info.penColour;
  RealizePen(dev, nullptr, &lp, pen);
  if (!brush) return;
  DDILOGBRUSH lb{};
  lb.lbStyle = info.brushStyle < BS_PATTERN ? info.brushStyle : WORD(BS_HOLLOW);
  lb.lbColor = info.brushColour;
  lb.lbHatch = info.brushHatch;
  lb.lbBkColor = info.bkColour;
  const POINTS origin{0, 0};
  RealizeBrush(dev, nullptr, &lb, brush, &origin);
}

// Draws or keeps the finished path: 0 or 1 as END_PATH answers, -1 on failure.
int FinishPath(PDEVICE* dev, PointList* list, const PathInfo* info) {
  if (list->totalPoints == 0) return 0;
  if (!info) return -1;
  const OutputAdmission admitted = AdmitOutput(dev);
  if (admitted != kRecordOutput) return admitted == kSkipOutput ? 0 : -1;
  if (info->renderMode == kRenderClip) {
    DWORD id;
    if (!WritePointList(dev, list, &id)) return -1;
    SetClipPathSource(dev, id);
    return 0;
  }
  if (info->renderMode != kRenderOutline && info->renderMode != kRenderFill) return -1;
  const bool fill = info->renderMode == kRenderFill;
  const bool hollow = info->brushStyle == BS_HOLLOW || info->brushStyle >= BS_PATTERN;
  if (info->penStyle == PS_NULL && (!fill || hollow)) return fill ? -1 : 0;
  RealizedPen pen;
  RealizedBrush brush;
  RealizeDescription(dev, *info, &pen, fill ? &brush : nullptr);
  DRAWMODE mode{};
  mode.Rop2 = kRopCopy;
  mode.bkMode = info->bkMode ? info->bkMode : 1;
  mode.bkColor = info->bkColour;
  const BYTE fillMode = info->fillMode == metstream::kFillWinding ? metstream::kFillWinding : metstream::kFillAlternate;
  return RecordPolyOutput(dev, list, &pen, fill ? &brush : nullptr, &mode, nullptr, fillMode) ? 1 : -1;
}

}  // namespace

PointList* GetOpenPath(const PDEVICE* dev) {
  const GeometryState* state = GeometryOf(dev);
  return state ? state->open : nullptr;
}

int BeginPathLevel(PDEVICE* dev) {
  GeometryState* state = GeometryOf(dev);
  if (!state || state->pathLevel >= kMaxPathLevel) return 0;
  if (!state->open) {
    state->open = StartPointList(dev);
    if (!state->open) return 0;
  }
  ++state->pathLevel;
  // The next output starts a new figure.
  SetPieceFlags(dev, state->open, LONG(state->open->record.pieces), metstream::kPieceNewFigure, 0xFFFFFFFEu);
  return state->pathLevel;
}

int EndPathLevel(PDEVICE* dev, const PathInfo* info) {
  GeometryState* state = GeometryOf(dev);
  if (!state || !state->open || state->pathLevel == 0) return -1;
  --state->pathLevel;
  SetPieceFlags(dev, state->open, -1, metstream::kPieceEndFigure, 0);
  if (state->pathLevel > 0) return state->pathLevel;
  const int answer = FinishPath(dev, state->open, info);
  ResetPathState(dev);
  return answer;
}

void ResetPathState(PDEVICE* dev) {
  GeometryState* state = GeometryOf(dev);
  if (!state) return;
  state->pathLevel = 0;
  state->open = nullptr;
}

}  // namespace imgdrv
