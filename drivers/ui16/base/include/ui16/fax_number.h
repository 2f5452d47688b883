// What a fax number may hold: the digits, the blank and - + * # , ( ) P
// (P a dial pause). A number is dialled as given or not at all, so the
// job start refuses a number with any other character, and the fax output
// module sends only numbers of these. Needs no settings record.
#pragma once

namespace ui16 {

inline bool IsFaxDialCharacter(char c) {
  switch (c) {
    case ' ':
    case '-':
    case '+':
    case '*':
    case '#':
    case ',':
    case '(':
    case ')':
    case 'P':
      return true;
    default:
      return c >= '0' && c <= '9';
  }
}

}  // namespace ui16
