// Lengths in edit fields: hundredths of a millimetre shown as millimetres
// with one decimal or inches with two, read back and stepped.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui16/sheet_controls.h"
#include "ui16/trace.h"

namespace {

constexpr LONG kInch = 2540;
constexpr int kMostText = 128;

bool EndsFraction(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' '; }

LONG Clamp32(long long v) { return static_cast<LONG>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); }

}  // namespace

void hundredths2integers(LONG value, BOOL bMetric, int mode, int* whole, int* fraction) {
  bool negative = value < 0;
  long long v = negative ? -static_cast<long long>(value) : value;
  long long w, f;
  if (bMetric) {
    w = v / 100;
    f = (v % 100) / 10;
  } else {
    w = v / kInch;
    long long r = v % kInch;
    if (mode == 0) {
      f = (r * 100 + kInch / 2) / kInch;
    } else {
      f = r * 100 / kInch;
      // Upwards: one more for a positive length that is not exact; a
      // negative one keeps its truncated magnitude, which is its ceiling.
      if (mode == 2 && !negative && (r * 100) % kInch != 0) ++f;
    }
  }
  long long top = bMetric ? 10 : 100;
  if (f < 0) {
    f = 0;
    --w;
  } else if (f >= top) {
    f = 0;
    ++w;
  }
  if (negative) {
    if (w == 0) {
      f = -f;
    } else {
      w = -w;
    }
  }
  *whole = static_cast<int>(w);
  *fraction = static_cast<int>(f);
}

void SetFloat(HWND hDlg, int idEdit, LONG value, BOOL bMetric, int mode) {
  int whole, fraction;
  hundredths2integers(value, bMetric, mode, &whole, &fraction);
  const SHEETBASE* sheet = SheetOf(hDlg);
  const char* dot = sheet ? sheet->tcDot : ".";
  char text[64];
  if (whole == 0 && fraction < 0) {
    std::snprintf(text, sizeof text, bMetric ? "-0%s%d" : "-0%s%02d", dot, -fraction);
  } else {
    std::snprintf(text, sizeof text, bMetric ? "%d%s%d" : "%d%s%02d", whole, dot, fraction);
  }
  SetDlgItemTextA(hDlg, idEdit, text);
}

int string2integers(HWND hDlg, int idEdit, const char* tcDot, BOOL bMetric, int* whole, int* fraction) {
  char text[kMostText + 1] = "";
  GetDlgItemTextA(hDlg, idEdit, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  long long w = 0;
  while (*p >= '0' && *p <= '9') {
    if (w < INT32_MAX) w = w * 10 + (*p - '0');  // a longer number stays at the most
    ++p;
  }
  if (w > INT32_MAX) w = INT32_MAX;
  int f = 0;
  char dot = tcDot && *tcDot ? *tcDot : '.';
  if (*p == dot) {
    ++p;
    const int weights[2] = {bMetric ? 1 : 10, 1};
    for (int place = 0; place < (bMetric ? 1 : 2); ++place) {
      if (EndsFraction(*p)) break;
      if (*p >= '0' && *p <= '9') {
        f += (*p - '0') * weights[place];
      } else {
        Tracef(1, "ERROR: Invalid character '%c'\n", static_cast<unsigned char>(*p));
      }
      ++p;
    }
  } else if (!EndsFraction(*p)) {
    Tracef(1, "ERROR: Invalid character '%c'\n", static_cast<unsigned char>(*p));
    w = 0;
  }
  *whole = static_cast<int>(w);
  *fraction = f;
  return negative && (w != 0 || f != 0) ? 1 : 0;
}

LONG GetFloat(HWND hDlg, int idEdit, BOOL bMetric) {
  const SHEETBASE* sheet = SheetOf(hDlg);
  int whole, fraction;
  bool negative = string2integers(hDlg, idEdit, sheet ? sheet->tcDot : ".", bMetric, &whole, &fraction) != 0;
  long long v = bMetric ? static_cast<long long>(whole) * 100 + fraction * 10
                        : (static_cast<long long>(whole) * 100 + fraction) * 254 / 10;
  return Clamp32(negative ? -v : v);
}

void ScrollFloat(HWND hDlg, int code, int idEdit, LONG lMin, LONG lMax, BOOL bMetric) {
  long long v = GetFloat(hDlg, idEdit, bMetric);
  long long step = bMetric ? 10 : 254;
  if (code == 0) v += step;
  if (code == 1) v -= step;
  if (v < lMin) {
    SetFloat(hDlg, idEdit, lMin, bMetric, 2);
  } else if (v > lMax) {
    SetFloat(hDlg, idEdit, lMax, bMetric, 2);
  } else {
    SetFloat(hDlg, idEdit, static_cast<LONG>(v), bMetric, 0);
  }
}
