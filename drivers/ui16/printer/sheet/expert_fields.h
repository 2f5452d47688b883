// The lines of the expert editor: every field it shows, under its own
// name, in the editor's order, with its offset in the whole record and its
// kind; the lines' texts, their values and writing them back.
#pragma once

#include <string>
#include <vector>

#include "ui16/devmode.h"

enum ExpertKind { kExpertByte, kExpertShort, kExpertLong, kExpertChars, kExpertString };

struct EXPERTFIELD {
  std::string name;
  size_t offset;  // in the whole record
  ExpertKind kind;
  size_t size;    // bytes of the field
};

// The fields for a model of page language `pdl`.
std::vector<EXPERTFIELD> ExpertFields(int pdl);
// A line: name, tab and the value in the kind's format.
std::string ExpertLine(const EXPERTFIELD& field, const QLDEVMODE& record);
// The value part of a line: a text between its quotes, or a number's
// hexadecimal digits.
std::string ExpertValue(const std::string& line);
// Writes a line's value into the field (a text cut to the field, a number
// kept to its width). Answers false for a line that holds no valid value.
bool WriteExpertLine(const EXPERTFIELD& field, const std::string& line, QLDEVMODE* record);

// The hexadecimal lines of the 54 free bytes (bFuture) and their reading
// back; a line that does not hold its bytes leaves them as they were.
std::vector<std::string> FutureLines(const QLDEVMODE& record);
void ReadFutureLines(const std::vector<std::string>& lines, QLDEVMODE* record);
// Whether `text` is hexadecimal in full (and not empty), with its value.
bool ParseHex(const std::string& text, unsigned long* value);
