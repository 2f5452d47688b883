// The adjustment lookup-table pipeline: brightness/contrast, levels, curves
// and colour balance folded into the four 256-byte tables of the current
// image class, and the tables, the sharpness filter and the hue routine
// applied to image lines.
#pragma once

#include "adjust_settings.h"
#include "win/types.h"

// Stages a dialog may leave out while it builds its before picture.
enum AdjustStage : int {
  kStageNone = 0,
  kStageBrightContrast = 1,
  kStageLevels = 2,
  kStageCurves = 3,
  kStageBalance = 4,
  kStageSharpness = 5,
  kStageHueSat = 6,
};

// The stage left out (normally kStageNone).
int& ExcludedStage();

// The image class of the current scan type (mode modulo 3).
int CurrentImageClass();

// Rebuilds `destination` from the settings for image class `imageClass`,
// leaving out stage `excluded`: identity tables, then each stage that runs
// from `work` into `destination`, `work` taking the result. A table a stage
// does not write (the fourth) keeps what `destination` held. The balance
// levels of the colour class are derived from the sliders on the way.
void BuildAdjustLut(AdjustSettings& a, int imageClass, int excluded, BYTE work[1024], BYTE destination[1024]);

// The same for the process's settings and the block of the current class.
void BuildCurrentAdjustLut();

// The stages, each from a 1024-byte source into a 1024-byte destination.
void ApplyBrightContrast(const AdjustSettings& a, int imageClass, const BYTE* source, BYTE* destination);
// Copies the stored master set of the class into slot 0 first.
void ApplyLevels(AdjustSettings& a, int imageClass, const BYTE* source, BYTE* destination);
void ApplyCurves(AdjustSettings& a, int imageClass, const BYTE* source, BYTE* destination);
void ApplyColorBalance(const AdjustSettings& a, const BYTE* source, BYTE* destination);

// Derives channel `channel` (0 red, 1 green, 2 blue) of the balance levels
// from the slider value of the current tone range in `values`.
void SetBalanceLevels(AdjustSettings& a, const int values[3], int channel);

// The levels mapping of one entry: input black and white, output black and
// white, and an exponent used unless `neutralGamma`.
BYTE MapLevel(int x, int inBlack, int inWhite, int outBlack, int outWhite, double exponent, bool neutralGamma);

// Kind 3: every slot's handles placed on the gamma curve of its percent
// (in the graph rectangle).
void PlaceGammaHandles(AdjustSettings& a);
// The curve through five points: the slopes m[-2] .. m[5] (stored from
// index 0), whether segment k (points k and k + 1) is a straight line
// (always when `straight`), and its value at `i` (a line, or the cubic
// with Akima tangents rounded to single precision).
void CurveSlopes(const int xs[5], const int ys[5], float slope[8]);
bool StraightSegment(const float slope[8], int k, bool straight);
double CurveSegmentValue(const int xs[5], const int ys[5], const float slope[8], int k, int i, bool straight);

// The curves of the last build, per slot (composite, red, green, blue),
// for the Curves dialog's read-out.
const BYTE (&CurveDisplayTables())[4][256];

// The tables and the hue routine on image lines of the final scan: colour
// lines (red, green, blue pixels) through tables 0, 1, 2 of the colour
// block and the master hue, saturation and lightness; gray lines through
// table 0 of the gray block. `samples` is the pixel count of the line.
void AdjustColorLine(BYTE* line, unsigned samples, const AdjustTables& t, const AdjustSettings& a);
void AdjustGrayLine(BYTE* line, unsigned samples, const AdjustTables& t);

// The adjustments on a preview image of rows padded to 4 bytes (blue,
// green, red pixels in colour): the sharpness filter, the block's tables
// and the master hue routine, each unless it is the excluded stage.
void AdjustPreviewImage(BYTE* pixels, unsigned width, unsigned height, bool color, const BYTE block[1024],
                        const AdjustSettings& a, int sharp);
