// The text of one profile (INI) file as a list of lines that keeps every
// byte: reading it and writing it back unchanged gives the same file, and an
// edit touches only the lines it must.
//
// Rules (those of the Windows profile functions):
// - a line whose first non-blank byte is '[' starts a section; the name runs
//   to the last ']' (or the end of the line) and is trimmed of blanks;
// - a line whose first non-blank byte is ';' is a comment;
// - any other line with an '=' is an entry: the key is the text before the
//   first '=', the value the text after it, both trimmed of blanks;
// - a line without '=' is kept, and only the section form reads it (as it
//   stands, trimmed); entries with an empty key are kept but never read;
// - names compare without case (Windows-1252 letters included); the first
//   section of a name and the first entry of a key are the ones read.
// Line ends may be CR LF, LF or CR; lines this code adds end in CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mfp::ini {

// Blanks trimmed around names and values: space, tab, vertical tab, form feed.
std::string_view TrimBlanks(std::string_view text);

// Compares two names without case, folding the Windows-1252 letters.
bool SameName(std::string_view a, std::string_view b);

class Document {
 public:
  Document() = default;
  explicit Document(std::string_view bytes);

  // The file's bytes, with every edit applied.
  std::string Bytes() const;

  // Section names in file order, each name once (the first spelling).
  std::vector<std::string> SectionNames() const;

  // The trimmed value of `key` in the first section named `section`
  // (quotes still on); nothing when the section or the key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Key names of the first section named `section`, each once; false when
  // the section is missing.
  bool KeyNames(std::string_view section, std::vector<std::string>& out) const;

  // "key=value" strings of the first section named `section`, each key once,
  // values as stored (trimmed, quotes kept), and its lines without '=' as
  // they stand (trimmed); false when it is missing.
  bool Entries(std::string_view section, std::vector<std::string>& out) const;

  // Edits. Each answers true when the text changed.
  // Writes `key=value` over the first entry of the key, else adds an entry
  // after the section's last line, else adds the section at the end.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes every entry of `key` from the first section of the name.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes every section of the name with all its lines.
  bool DeleteSection(std::string_view section);
  // Makes `lines` the whole content of the section: the first section of the
  // name keeps its place and header, later ones of the name are removed.
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  enum class Kind { kOther, kComment, kSection, kEntry, kBare };  // kBare: a line without '='
  struct Line {
    std::string text;  // the line's bytes without its end
    std::string end;   // "\r\n", "\n", "\r", or "" for a last line without one
    Kind kind = Kind::kOther;
    std::string name;  // section name or entry key
    std::string value; // entry value
  };

  static Line MakeLine(std::string text, std::string end);
  // Index of the header of the first section named `name` at or after
  // `from`, or lines_.size().
  size_t FindSection(std::string_view name, size_t from = 0) const;
  // One past the last line of the section whose header is at `header`.
  size_t SectionEnd(size_t header) const;
  // One past the last line of the section that is not blank (where an added
  // entry goes).
  size_t SectionContentEnd(size_t header) const;
  // Inserts lines before `at`, giving the line before them a line end.
  void InsertLines(size_t at, std::vector<Line> added);
  // Adds a new section at the end, after a blank separator line.
  void AppendSection(std::string_view section, const std::vector<std::string>& lines);

  std::vector<Line> lines_;
};

}  // namespace mfp::ini
