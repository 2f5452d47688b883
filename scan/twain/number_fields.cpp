// Decimal numbers of the dialogs and the checks of their fields.
#include "number_fields.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "error_boxes.h"
#include "source_strings.h"
#include "win/dialog.h"
#include "win/profile.h"
#include "win/user.h"

namespace {

// Converts the text of number fields to integers and back, and checks what the user typed.
// Decimals are held as hundredths, so 12.5 is 1250 throughout. A check first looks for a character
// that cannot belong to a number and cuts the text there; only a text that passes is converted and
// compared with its limits, and a refusal leaves the field's text selected.
constexpr UINT kStrIllegalNumber = 96;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Puts the text back cut at `bad` and selects it.
void CutField(HWND control, const char* text, int bad, const char* whenFirst) {
  MessageBeep(0);
  std::string kept = bad == 0 ? std::string(whenFirst) : std::string(text, static_cast<size_t>(bad));
  SetWindowTextA(control, kept.c_str());
  SendMessageA(control, EM_SETSEL, 0, 32767);
}

void RefuseValue(HWND control, const std::string& message, HWND dialog, void (*correct)(HWND)) {
  SourceMessageBox(control, message, BoxCaption(), kBoxIconWarning);
  // Runs after the message box and before the selection, so a value that `correct` puts into the
  // field is the one selected.
  if (correct) correct(dialog);
  SetFocus(control);
  SendMessageA(control, EM_SETSEL, 0, 32767);
}

}  // namespace

char DecimalSeparator() {
  char buffer[8] = "";
  GetProfileStringA("intl", "sDecimal", ".", buffer, sizeof buffer);
  // Only the first character counts, and an empty profile entry falls back to the point.
  return buffer[0] ? buffer[0] : '.';
}

int ParseDecimal(const char* text) { return ParseDecimal(text, DecimalSeparator()); }

int ParseDecimal(const char* text, char separator) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  while (*text == '0') ++text;
  // Blanks and zeros alone, such as "000", end here as 0.
  if (!*text) return 0;
  std::string digits;
  for (const char* p = text;; ++p) {
    if (!*p) {
      // A whole number gets two zeros: "12" becomes 1200.
      digits += "00";
      break;
    }
    if (*p == separator || *p == '.') {
      // Two decimals moved over the separator, missing ones made zero.
      for (int k = 1; k <= 2; ++k) {
        char c = p[k];
        if (!c) {
          // "12.5" meets the end at k = 2, so one zero is added and the result is 1250. Digits
          // after the second decimal are never read: "1.239" gives 123.
          digits.append(static_cast<size_t>(3 - k), '0');
          break;
        }
        if (!IsDigit(c)) return -32767;
        digits += c;
      }
      break;
    }
    if (!IsDigit(*p)) return -32767;
    digits += *p;
    if (digits.size() > 9) return -32767;  // beyond any field's range, and beyond an int
  }
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

std::string FormatDecimal(int value) { return FormatDecimal(value, DecimalSeparator()); }

std::string FormatDecimal(int value, char separator) {
  if (value < 0) value = 0;  // the fields hold values from 0 up
  std::string whole = std::to_string(value / 100);
  if (whole.size() > 5) whole.resize(5);
  const int frac = value % 100;
  // The fraction always has two digits: 5 becomes 0.05.
  return whole + separator + static_cast<char>('0' + frac / 10) + static_cast<char>('0' + frac % 10);
}

int IsBadNumberChar(char c, int position) {
  if (IsDigit(c)) return 0;
  return (c == '+' || c == '-') && position == 0 ? 0 : 1;
}

int FirstBadDecimalChar(const char* text, char separator) {
  for (int i = 0; text && text[i]; ++i) {
    const char c = text[i];
    // Separators are not counted here, so "1.2.3" passes; ParseDecimal then meets the second point
    // where a digit must be and answers -32767.
    if (IsDigit(c) || (c == '+' && i == 0) || c == separator || c == '.') continue;
    return i;
  }
  return -1;
}

std::string DecimalLimitsMessage(int minimum, int maximum) {
  return SourceString(kStrIllegalNumber, 128) + " [" + FormatDecimal(minimum) + ", " + FormatDecimal(maximum) + "]";
}

std::string NumberLimitsMessage(int minimum, int maximum) {
  return SourceString(kStrIllegalNumber, 128) + " [" + std::to_string(minimum) + ", " + std::to_string(maximum) +
         "]";
}

int CheckDecimalField(HWND dialog, int id, const char* text, int minimum, int maximum) {
  HWND control = GetDlgItem(dialog, id);
  const int bad = FirstBadDecimalChar(text, DecimalSeparator());
  if (bad >= 0) {
    CutField(control, text, bad, "1");
    return 0;
  }
  const int value = ParseDecimal(text);
  // The -32767 of an unreadable text fails this test for any minimum above it, so it gets the same
  // message as a number out of range.
  if (value >= minimum && value <= maximum) return 1;
  RefuseValue(control, DecimalLimitsMessage(minimum, maximum), dialog, nullptr);
  return 0;
}

int CheckNumberField(HWND dialog, int id, const char* text, int minimum, int maximum, void (*correct)(HWND)) {
  HWND control = GetDlgItem(dialog, id);
  for (int i = 0; text && text[i]; ++i) {
    if (IsBadNumberChar(text[i], i)) {
      CutField(control, text, i, "0");
      return 0;
    }
  }
  // An empty text or a lone sign gives 0, which still has to lie within the limits. The value
  // stays a long, so a huge number is not wrapped into the range.
  const long value = text ? std::strtol(text, nullptr, 10) : 0;
  if (value >= minimum && value <= maximum) return 1;
  RefuseValue(control, NumberLimitsMessage(minimum, maximum), dialog, correct);
  return 0;
}
