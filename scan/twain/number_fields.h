// Numbers in the dialogs' edit fields: hundredths written with two
// decimals and the locale's decimal separator, and the checks of a field's
// text against its limits.
//
// The separator is [intl] sDecimal of WIN.INI ("." when unset). Every
// reader takes both the separator and '.', so a number the dialogs
// themselves wrote ("0,50" in a comma locale) reads back as it was.
#pragma once

#include <string>

#include "win/types.h"

// The locale's decimal separator, one character.
char DecimalSeparator();

// The number in hundredths: leading blanks and zeros skipped, at most two
// decimals after the separator or '.' (the rest cut off, missing ones
// zero); -32767 for any other character. An empty text is 0.
int ParseDecimal(const char* text);
int ParseDecimal(const char* text, char separator);

// value / 100 with two decimals and the separator: 850 -> "8.50".
std::string FormatDecimal(int value);
std::string FormatDecimal(int value, char separator);

// 1 when `c` at `position` is neither a digit nor a sign at position 0.
int IsBadNumberChar(char c, int position);

// The position of the first character a decimal field does not take (a
// digit, '+' at position 0, the separator or '.'), or -1 when all pass.
int FirstBadDecimalChar(const char* text, char separator);

// "Illegal Number [0.00, 10.00]" and "Illegal Number [1, 255]".
std::string DecimalLimitsMessage(int minimum, int maximum);
std::string NumberLimitsMessage(int minimum, int maximum);

// Checks the text just read from control `id` of `dialog`. A character
// the field does not take: a beep, the text cut before it (made "1", or
// "0" for whole numbers, when it is the first), put back and selected;
// answers 0. A value outside [minimum, maximum]: the limits message
// (owner the control, the model name as caption), focus and selection back
// to the control (after `correct` when given); answers 0. Else 1.
int CheckDecimalField(HWND dialog, int id, const char* text, int minimum, int maximum);
int CheckNumberField(HWND dialog, int id, const char* text, int minimum, int maximum, void (*correct)(HWND));
