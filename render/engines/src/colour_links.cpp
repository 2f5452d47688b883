/*
 * Builds an ICC device link in memory from an ink recipe. MakeDeviceLink has Little CMS call
 * Sample for each node of a three-input, four-output table, wraps that table in a pipeline and
 * saves the profile to bytes. A failed step yields an empty vector.
 */
#include "colour_links.h"

#include <algorithm>
#include <cmath>

#include <lcms2.h>

namespace eng {

namespace {

constexpr int kGridPoints = 17;

int Sample(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  const auto& recipe = *static_cast<const InkRecipe*>(cargo);
  double rgb[3] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0};
  const double gray = (rgb[0] + rgb[1] + rgb[2]) / 3.0;
  // Saturation 1.5 turns (0.8, 0.5, 0.2), whose gray is 0.5, into (0.95, 0.5, 0.05); the clamp
  // catches values pushed past either end.
  for (double& v : rgb) v = std::clamp(gray + (v - gray) * recipe.saturation, 0.0, 1.0);
  const double c = 1 - rgb[0], m = 1 - rgb[1], y = 1 - rgb[2];
  // Black takes its share of the common gray, growing to all of it in the
  // shadows, so black stays black ink.
  const double common = std::min({c, m, y});
  // With blackShare 0.5, a common gray of 0.4 gives k = 0.4 * 0.7 = 0.28, and 1.0 gives 1.0.
  const double k = common * (recipe.blackShare + (1 - recipe.blackShare) * common);
  const double ink[4] = {c - k, m - k, y - k, k};
  for (int i = 0; i < 4; ++i) out[i] = static_cast<cmsUInt16Number>(std::lround(std::clamp(ink[i], 0.0, 1.0) * 65535));
  return TRUE;
}

}  // namespace

std::vector<BYTE> MakeDeviceLink(const InkRecipe& recipe, const char* description) {
  std::vector<BYTE> bytes;
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  if (!profile) return bytes;
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, cmsSigLinkClass);
  cmsSetColorSpace(profile, cmsSigRgbData);
  cmsSetPCS(profile, cmsSigCmykData);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 4);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, kGridPoints, 3, 4, nullptr);
  cmsMLU* text = cmsMLUalloc(nullptr, 1);
  // The stored form takes curves around the table (identity ones here).
  bool ok = pipeline && table && text &&
            cmsStageSampleCLut16bit(table, Sample, const_cast<InkRecipe*>(&recipe), 0) &&
            cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, table);
  // Clearing the pointer keeps the cleanup below from freeing the table twice; a failed insertion
  // leaves it set, so it is freed there.
  if (ok) table = nullptr;  // the pipeline owns it now
  ok = ok && cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, 3, nullptr)) &&
       cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  ok = ok && cmsMLUsetASCII(text, "en", "US", description) && cmsWriteTag(profile, cmsSigProfileDescriptionTag, text) &&
       cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
  cmsUInt32Number size = 0;
  // Without a buffer the call only reports the size needed.
  if (ok && cmsSaveProfileToMem(profile, nullptr, &size) && size) {
    bytes.resize(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
  }
  // cmsWriteTag stored copies, so pipeline and text are freed on success too.
  if (table) cmsStageFree(table);
  if (pipeline) cmsPipelineFree(pipeline);
  if (text) cmsMLUfree(text);
  cmsCloseProfile(profile);
  return bytes;
}

}  // namespace eng
