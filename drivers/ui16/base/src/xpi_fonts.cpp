// Resident fonts of a model file: the metrics of a font group and the list
// of groups.
#include <cstring>
#include <vector>

#include "win/windowsx.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "xpi_layout.h"

namespace {

// Owns the block from XpiLoadInfo for the length of one function, so each early return releases
// it. It must not be copied, as both holders would free the same block.
struct InfoHolder {
  explicit InfoHolder(LPPRNINFO p) : info(p) {}
  ~InfoHolder() { GlobalFreePtr(info); }
  LPPRNINFO info;
};

// The font metric offset table of `fonts` fonts, checked: in order, inside
// the metric data. Empty on failure (traced).
std::vector<DWORD> ReadFontOffsets(XpiSource& src, const XpiLayout& layout, int fonts) {
  // One offset more than there are fonts: font i lies between offsets[i - 1] and offsets[i]. Three
  // fonts need 4 entries, 16 bytes.
  const DWORD bytes = DWORD(fonts + 1) * 4;
  std::vector<BYTE> raw(bytes, 0);
  DWORD actual = 0;
  bool ok = layout.Inside(layout.h.lFontMetricOffsets, DWORD(layout.h.lFontMetricOffsets), bytes) &&
            src.ReadAt(DWORD(layout.h.lFontMetricOffsets), raw.data(), bytes, &actual);
  if (!ok) {
    if (actual == 0)
      Tracef(1, "ERROR: ReadFile(lFontMetricOffsets) failed.  error=%d\n", GetLastError());
    else
      Tracef(2, "ERROR: GetXPIFontMetric() reading font PFMs for count!  size=%d  actual=%d\n",
             bytes, actual);
    return {};
  }
  std::vector<DWORD> offsets(fonts + 1);
  for (int i = 0; i <= fonts; ++i) offsets[i] = XpiDword(&raw[4 * i]);
  // The sizes are differences of neighbours, which would wrap if an offset were smaller than the
  // one before.
  for (int i = 1; i <= fonts; ++i) {
    if (offsets[i] < offsets[i - 1]) {
      Tracef(0, "ERROR: XPI font metric offsets are out of order.\n");
      return {};
    }
  }
  // The offsets ascend, so the last is the largest and its check with a count of 0 covers them
  // all.
  if (!layout.Inside(layout.h.lFontMetrics, uint64_t(layout.h.lFontMetrics) + offsets[fonts], 0)) {
    Tracef(0, "ERROR: XPI font metrics lie outside the file.\n");
    return {};
  }
  return offsets;
}

}  // namespace

// Returns the bytes of the metrics from `font` (counted from 1) to the end of its group, and
// copies them if there is a buffer. A null buffer asks for the size alone; 0 means failure.
WORD XpiFontMetric(XpiSource& src, LPVOID buffer, DWORD size, LONG font) {
  Tracef(1, "-> GetXPIFontMetric  font_id=%ld\n", font);
  WORD answer = 0;
  InfoHolder holder(XpiLoadInfo(src));
  XpiLayout layout;
  DWORD actual = 0;
  const int fonts = holder.info != nullptr ? holder.info->sNumResidentFonts : 0;
  if (holder.info == nullptr) {
    // no description: no fonts
  } else if (!src.ReadAt(0, &layout.h, sizeof layout.h, &actual)) {
    if (actual == 0)
      Tracef(1, "ERROR: ReadFile(XPIHEADER) failed.  error=%d\n", GetLastError());
    else
      Tracef(2, "ERROR: reading header!  count=%d  actual=%ld\n", DWORD(sizeof layout.h), actual);
  } else if (font < 1 || font > fonts) {
    Tracef(2, "ERROR: font %ld is not a resident font (1 to %d).\n", font, fonts);
  } else {
    // The header was read directly, so the length must be set here before Inside can find where an
    // area ends.
    layout.length = src.Length();
    const std::vector<DWORD> offsets = ReadFontOffsets(src, layout, fonts);
    if (!offsets.empty()) {
      DWORD sum = 0;
      for (int i = font; i <= fonts; ++i) {
        const WORD one = WORD(offsets[i] - offsets[i - 1]);
        // The same limit as in BuildFontGroups. With sizes 20000, 10000 and 5000 the sum stops at
        // 30000, because 35000 exceeds 32767.
        if (sum + one > XPI_FONTGROUP_MAX) break;
        sum += one;
      }
      answer = WORD(sum);
      if (buffer != nullptr && sum > 0) {
        // The metrics of consecutive fonts adjoin, so one read fetches the group.
        const uint64_t pos = uint64_t(layout.h.lFontMetrics) + offsets[font - 1];
        if (size < sum) {
          Tracef(2, "ERROR: GetXPIFontMetric() buffer too small!  size=%ld  needed=%ld\n", size, sum);
          answer = 0;
        } else if (!src.ReadAt(DWORD(pos), buffer, sum, &actual)) {
          if (actual == 0)
            Tracef(1, "ERROR: ReadFile(font metric) failed.  error=%d\n", GetLastError());
          else
            Tracef(2, "ERROR: GetXPIFontMetric() reading font metric for data!  size=%d  actual=%d\n",
                   sum, actual);
          answer = 0;
        }
      }
    }
  }
  Tracef(1, "<- GetXPIFontMetric  size=%d\n", answer);
  return answer;
}

// Returns the full number of groups even if `capacity` is smaller or `groups` is null, so a caller
// can ask for the count first.
int XpiFontList(XpiSource& src, LONG* groups, int capacity) {
  InfoHolder holder(XpiLoadInfo(src));
  if (holder.info == nullptr) return 0;
  if (holder.info->lpsFontId == nullptr) {
    Tracef(0, "No resident fonts\n");
    return 0;
  }
  const int count = holder.info->nFontGroups;
  for (int i = 0; groups != nullptr && i < count && i < capacity; ++i)
    groups[i] = holder.info->lpsFontId[i];
  return count;
}

// With a usable `out`, failure leaves an empty string. A name too long for it is cut to outSize -
// 1 characters and still counts as success.
bool GetPFMFaceName(const void* pfm, DWORD size, LPSTR out, int outSize) {
  if (out == nullptr || outSize <= 0) return false;
  out[0] = '\0';
  if (pfm == nullptr || size < sizeof(PFMHEADER)) return false;
  PFMHEADER head;
  // Copied to a local, so `pfm` need not be aligned.
  std::memcpy(&head, pfm, sizeof head);
  if (head.dfFace >= size) return false;
  const char* face = static_cast<const char*>(pfm) + head.dfFace;
  DWORD n = 0;
  const DWORD room = size - head.dfFace;
  while (n < room && face[n] != '\0') ++n;
  if (n == room) return false;  // not terminated inside the record
  if (n > DWORD(outSize - 1)) n = DWORD(outSize - 1);
  std::memcpy(out, face, n);
  out[n] = '\0';
  return true;
}
