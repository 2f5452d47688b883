// Lines of the project's text scripts (model descriptions, resource
// scripts): words separated by blanks, "quoted texts" with C escapes
// (\n \r \t \\ \" \xHH), key=value words whose value may be quoted, and
// comments from '#' to the end of the line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mfptool {

struct Token {
  std::string key;    // for key=value words, else empty
  std::string value;  // the word, the value, or the unescaped text
  bool quoted = false;
};

struct ScriptLine {
  int number = 0;     // 1-based line number
  std::vector<Token> tokens;
};

// Splits a script into lines of tokens, skipping empty lines. Answers false
// with `error` ("line N: ...") on a bad escape or an unclosed quote.
bool LexScript(const std::string& text, std::vector<ScriptLine>* lines, std::string* error);

// Lexes a script and hands its lines in order to `handle`, which answers
// false with the reason to stop; `error` then reads "line N: reason".
bool ForEachScriptLine(const std::string& text,
                       const std::function<bool(const ScriptLine& line, std::string* why)>& handle,
                       std::string* error);

// Numbers as scripts write them: decimal, negative, or 0x hexadecimal.
bool ParseNumber(const std::string& s, int64_t* out);

// Comma-separated numbers ("1,5,9").
bool ParseNumberList(const std::string& s, std::vector<int64_t>* out);

// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text);

// Writes a whole file, replacing it; false on failure.
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mfptool
