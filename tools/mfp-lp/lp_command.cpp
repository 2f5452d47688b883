// Parsing mfp-lp's command line.
#include "lp_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mfplp {
namespace {

// A whole decimal number in [low, high].
bool Number(const std::string& text, long low, long high, long* value) {
  // Only digits pass, so signs, blanks and an empty string are refused. The limit of nine digits,
  // leading zeros included, keeps strtol from overflowing even where long has 32 bits: the largest
  // value is 999999999.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = std::strtol(text.c_str(), nullptr, 10);
  // The number is stored before the range is checked, so a caller may use it only after true.
  return *value >= low && *value <= high;
}

}  // namespace

// Cuts the list at its commas and turns the items into ranges in the order given; they are neither
// sorted nor merged. "1-3,5,8-" becomes (1,3), (5,5), (8,0). After false, the ranges read before
// the bad item are still in the vector.
bool ParsePageList(const std::string& list, std::vector<std::pair<int, int>>* ranges) {
  ranges->clear();
  if (list.empty()) return false;
  size_t at = 0;
  // The position may equal the length: after a trailing comma, as in "1,", one more empty item is
  // read and Number refuses it.
  while (at <= list.size()) {
    const size_t comma = list.find(',', at);
    const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    const size_t dash = item.find('-');
    long first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!Number(item, 1, 999999, &first)) return false;
      last = first;
    } else {
      if (!Number(item.substr(0, dash), 1, 999999, &first)) return false;
      const std::string end = item.substr(dash + 1);
      // An open end leaves last at 0, which PageSelected reads as no upper limit. "5-3" is
      // refused, and so is "1-2-3", whose end "2-3" is not a number.
      if (!end.empty() && (!Number(end, 1, 999999, &last) || last < first)) return false;
    }
    ranges->emplace_back(static_cast<int>(first), static_cast<int>(last));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return true;
}

bool ParseOptionValue(const std::string& v, std::vector<std::pair<std::string, std::string>>* options,
                      std::string* error) {
  // A bare name is a yes ("-o landscape"), as CUPS takes it.
  const size_t equals = v.find('=');
  if (equals == std::string::npos) {
    options->emplace_back(v, "true");
    return true;
  }
  // Both sides of the sign must hold something: "=x" and "x=" are refused.
  if (equals == 0 || equals + 1 == v.size()) {
    *error = "an option is name=value: " + v;
    return false;
  }
  // The first equals sign splits, so "a=b=c" gives the value "b=c". A repeated name is appended
  // again, not replaced.
  options->emplace_back(v.substr(0, equals), v.substr(equals + 1));
  return true;
}

bool ParseThreads(const std::string& v, int* threads, std::string* error) {
  long n = 0;
  // 0 is refused here, which leaves the 0 in LpCommand to mean that no number was given. On
  // failure the caller's value stays as it was.
  if (!Number(v, 1, 256, &n)) {
    *error = "the number of threads must be 1 to 256: " + v;
    return false;
  }
  *threads = static_cast<int>(n);
  return true;
}

bool PageSelected(const std::vector<std::pair<int, int>>& ranges, int page) {
  if (ranges.empty()) return true;
  // Ranges may overlap or be out of order; the first one holding the page settles it.
  for (const auto& [first, last] : ranges)
    if (page >= first && (last == 0 || page <= last)) return true;
  return false;
}

// Walks the words once, then checks how files, test page and help go together. A repeated single
// setting keeps its last value, while options and files add up.
bool ParseLpCommand(int argc, char** argv, LpCommand* c, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options with a value take it glued ("-dOffice") or as the next word.
    auto value = [&](std::string* out) {
      if (arg.size() > 2 && arg[1] != '-') {
        *out = arg.substr(2);
        return true;
      }
      // The next word is taken whatever it looks like: "-t -q" sets the title "-q" and does not
      // turn on quiet. Advancing the outer index keeps the loop from reading that word again.
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      c->help = true;
    } else if (arg == "-q") {
      c->quiet = true;
    } else if (arg == "--test-page") {
      c->testPage = true;
    } else if (arg == "--preview" || arg == "--output" || arg == "--ui-script") {
      if (i + 1 >= argc) return fail(arg + " needs a value");
      (arg == "--preview" ? c->preview : arg == "--output" ? c->output : c->uiScript) = argv[++i];
    } else if (arg == "--") {
      // From here on all words are files, even those starting with a dash. This runs the shared
      // index to the end, so the outer loop stops too.
      for (++i; i < argc; ++i) c->files.push_back(argv[i]);
    } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-' && std::strchr("dnotPj", arg[1])) {
      if (!value(&v)) return fail(std::string("-") + arg[1] + " needs a value");
      long n = 0;
      switch (arg[1]) {
        case 'd':
          // An empty name would otherwise read as the default printer.
          if (v.empty()) return fail("-d needs a printer name");
          c->printer = v;
          break;
        case 'n':
          if (!Number(v, 1, 999, &n)) return fail("the number of copies must be 1 to 999: " + v);
          c->copies = static_cast<int>(n);
          break;
        case 'o':
          if (!ParseOptionValue(v, &c->options, error)) return false;
          break;
        case 't':
          c->title = v;
          break;
        case 'P': {
          // The ranges serve only to refuse a malformed list early; the text itself is kept, and
          // Run in main.cpp parses it again.
          std::vector<std::pair<int, int>> ranges;
          if (!ParsePageList(v, &ranges)) return fail("a page list is like 1-3,5,8-: " + v);
          c->pages = v;
          break;
        }
        case 'j':
          if (!ParseThreads(v, &c->threads, error)) return false;
          break;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Flags are compared as whole words, so "-qn3" ends up here. A lone "-" does not and counts
      // as a file.
      return fail("unknown option " + arg);
    } else {
      c->files.push_back(arg);
    }
  }
  // Help needs no file, so it returns before the checks below. A bad option anywhere before "--"
  // has already failed in the loop.
  if (c->help) return true;
  if (c->files.empty() && !c->testPage) return fail("a file to print, or --test-page, is needed");
  if (!c->files.empty() && c->testPage) return fail("--test-page prints no files");
  return true;
}

}  // namespace mfplp
