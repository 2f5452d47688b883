// The colour option values a colour correction presets, and the colour
// commands those values send. Every index comes from the model or the
// record, so each is checked against its table before use.
#include "ui16/defaults.h"
#include "ui16/trace.h"

namespace {

const int kChoices = 4;  // entries of sTextOption, sImageOption, ...

// The value row option row `row` of a list chooses, or null.
const COLOR_VALUE* ChosenValue(const PRNINFO* info, const COLOR_OPTION& option, int row, const SHORT* choices) {
  const int chosen = row < kChoices ? choices[row] : 0;  // rows beyond the record's choices take value 0
  const int index = option.sValueIndex + chosen;
  if (info->lpColorValues == nullptr || index < 0 || index >= info->nColorValues) return nullptr;
  return &info->lpColorValues[index];
}

class CommandList {
 public:
  explicit CommandList(GUI_INFO* gi) : gi_(gi) {}
  void Add(SHORT offset, SHORT length, WORD mark) {
    if (count_ >= QL_COLORCMD_COUNT) {
      if (!full_) Tracef(1, "ERROR: more than %d colour commands, the rest are left out\n", QL_COLORCMD_COUNT);
      full_ = true;
      return;
    }
    gi_->ColorCommand[count_].sColorCmdOffset = offset;
    gi_->ColorCommand[count_].sColorCmdLength = SHORT(WORD(length) | mark);
    ++count_;
  }
  SHORT count() const { return SHORT(count_); }

 private:
  GUI_INFO* gi_;
  int count_ = 0;
  bool full_ = false;
};

}  // namespace

void SetColorSelections(GUI_INFO* gi, const PRNINFO* info) {
  if (info->nColorCorrections == 0 || info->nColorSelections == 0) return;
  const int correction = gi->sColorCorrection;
  if (correction < 0 || correction >= info->nColorCorrections) return;
  const int first = info->lpColorCorrections[correction].sSelectionIndex;
  if (first < 0) return;
  for (int i = first; i < info->nColorSelections && info->lpColorSelections[i].sObjectType != 0; ++i) {
    const COLOR_SELECTION& s = info->lpColorSelections[i];
    if (s.sOptionIndex < 0 || s.sOptionIndex >= kChoices) continue;
    switch (s.sObjectType) {
      case 1: gi->sTextOption[s.sOptionIndex] = s.sValueIndex; break;
      case 2: gi->sImageOption[s.sOptionIndex] = s.sValueIndex; break;
      case 3: gi->sGraphicsOption[s.sOptionIndex] = s.sValueIndex; break;
      case 4: gi->sGeneralOption[s.sOptionIndex] = s.sValueIndex; break;
      default: break;
    }
  }
}

void SetColorCommands(DDIGUIINFO* g, const PRNINFO* info) {
  GUI_INFO* gi = &g->gui_info;
  CommandList commands(gi);
  struct Kind {
    const COLOR_OPTION* rows;
    int n;
    const SHORT* choices;
    SHORT *hdrOffset, *hdrLength, *dataOffset, *dataLength;
    WORD mark;
  };
  // The record's fields are not aligned: work on copies.
  SHORT text[4], image[4], graphics[4], textChoice[4], imageChoice[4], graphicsChoice[4], generalChoice[4];
  for (int i = 0; i < kChoices; ++i) {
    textChoice[i] = gi->sTextOption[i];
    imageChoice[i] = gi->sImageOption[i];
    graphicsChoice[i] = gi->sGraphicsOption[i];
    generalChoice[i] = gi->sGeneralOption[i];
  }
  const Kind kinds[] = {
      {info->lpTextColorOptions, info->nTextColorOptions, textChoice, &text[0], &text[1], &text[2], &text[3],
       COLORCMD_TEXT},
      {info->lpImageColorOptions, info->nImageColorOptions, imageChoice, &image[0], &image[1], &image[2],
       &image[3], COLORCMD_IMAGE},
      {info->lpGraphicsColorOptions, info->nGraphicsColorOptions, graphicsChoice, &graphics[0], &graphics[1],
       &graphics[2], &graphics[3], COLORCMD_GRAPHICS},
  };
  const SHORT textNow[4] = {g->sTextHdrOffset, g->sTextHdrLength, g->sTextOffset, g->sTextLength};
  const SHORT imageNow[4] = {g->sImageHdrOffset, g->sImageHdrLength, g->sImageOffset, g->sImageLength};
  const SHORT graphicsNow[4] = {g->sGraphicsHdrOffset, g->sGraphicsHdrLength, g->sGraphicsOffset, g->sGraphicsLength};
  for (int i = 0; i < 4; ++i) text[i] = textNow[i], image[i] = imageNow[i], graphics[i] = graphicsNow[i];

  for (const Kind& k : kinds) {
    for (int i = 0; k.rows != nullptr && i < k.n; ++i) {
      const COLOR_VALUE* v = ChosenValue(info, k.rows[i], i, k.choices);
      if (v == nullptr) continue;
      if (v->sDataCommandLength != 0) {
        *k.hdrOffset = v->sHeaderCommandOffset;
        *k.hdrLength = v->sHeaderCommandLength;
        *k.dataOffset = v->sDataCommandOffset;
        *k.dataLength = v->sDataCommandLength;
      } else {
        commands.Add(v->sHeaderCommandOffset, v->sHeaderCommandLength, k.mark);
      }
    }
  }
  for (int i = 0; info->lpGeneralColorOptions != nullptr && i < info->nGeneralColorOptions; ++i) {
    const COLOR_VALUE* v = ChosenValue(info, info->lpGeneralColorOptions[i], i, generalChoice);
    if (v != nullptr) commands.Add(v->sHeaderCommandOffset, v->sHeaderCommandLength, 0);
  }

  g->sTextHdrOffset = text[0], g->sTextHdrLength = text[1], g->sTextOffset = text[2], g->sTextLength = text[3];
  g->sImageHdrOffset = image[0], g->sImageHdrLength = image[1], g->sImageOffset = image[2],
  g->sImageLength = image[3];
  g->sGraphicsHdrOffset = graphics[0], g->sGraphicsHdrLength = graphics[1], g->sGraphicsOffset = graphics[2],
  g->sGraphicsLength = graphics[3];
  g->sGenColorCmdCount = commands.count();
}
