// Parsing mfp-sendfax's command line and the sheet's answers.
#include "fax_command.h"

#include <cstring>

#include "cp1252_edge.h"
#include "lp_command.h"

namespace mfpfax {
namespace {

// A text for the sheet's fields: Windows-1252 text of at most 32 bytes,
// no control characters.
bool FieldText(const std::string& text, const char* what, std::string* error) {
  // The length is measured after conversion, because the field holds Windows-1252 bytes: an "é" is
  // two bytes in UTF-8 but counts as one here.
  std::string cp;
  if (!mfptool::Utf8ToCp1252(text, cp)) {
    *error = std::string("the ") + what + " is not Windows-1252 text: " + text;
    return false;
  }
  if (cp.size() > kMaxFieldLength) {
    *error = std::string("the ") + what + " has more than 32 characters: " + text;
    return false;
  }
  // The bytes are read as unsigned; with a signed char, accented letters from 0x80 up would be
  // negative and be taken for control characters.
  for (unsigned char c : cp)
    if (c < 0x20 || c == 0x7F) {
      *error = std::string("the ") + what + " holds a control character";
      return false;
    }
  return true;
}

// The characters the sheet's number field keeps (it drops any other as it
// is typed): a number holding another would be dialled altered, so it is
// refused here.
constexpr const char kDialCharacters[] = " #*+-0123456789P";

bool DialableNumber(const std::string& number, std::string* error) {
  // For "0301x" this finds position 4 and the message quotes 'x'. A small "p" is refused too,
  // since just the capital is listed. An empty number passes, so the caller checks for that first.
  const size_t bad = number.find_first_not_of(kDialCharacters);
  if (bad == std::string::npos) return true;
  *error = "the fax number " + number + " holds '" + number.substr(bad, 1) +
           "': a number is digits, blanks and # * + - P (a pause), dialled as given";
  return false;
}

// A quoted text of a UI script.
std::string Quoted(const std::string& text) {
  // Quotes and backslashes get a backslash in front, so a name such as Al "Bo" can't end the
  // quoted text early. Line breaks need no care here, because FieldText() has already refused
  // control characters.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool ParseFaxCommand(int argc, char** argv, FaxCommand* c, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Gets a short option's value from either form: "-d5550123" yields "5550123" from the same
    // argument, while "-d" takes the following one and moves `i` past it, so the loop doesn't read
    // the value as an option or a file.
    auto next = [&](std::string* out) {
      if (arg.size() > 2 && arg[1] != '-') {  // glued: -d5550123
        *out = arg.substr(2);
        return true;
      }
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help") {
      c->help = true;
    } else if (arg == "-q") {
      c->quiet = true;
    } else if (arg == "-n") {
      c->cover = 0;
    } else if (arg == "--test-page") {
      c->testPage = true;
    } else if (arg == "--preview" || arg == "--output" || arg.rfind("--from-", 0) == 0) {
      // Long options take their value from the next argument alone; "--output=x" doesn't match
      // here and ends as an unknown option.
      if (i + 1 >= argc) return fail(arg + " needs a value");
      v = argv[++i];
      if (arg == "--preview") c->preview = v;
      else if (arg == "--output") c->output = v;
      else if (arg == "--from-company") c->sender.company = v;
      else if (arg == "--from-phone") c->sender.phone = v;
      else if (arg == "--from-fax") c->sender.fax = v;
      else if (arg == "--from-email") c->sender.email = v;
      else return fail("unknown option " + arg);
      // FieldText() fills in `error` itself, so this returns false directly and doesn't go through
      // fail().
      if (arg.rfind("--from-", 0) == 0 && !FieldText(v, "sender's field", error)) return false;
    } else if (arg == "--") {
      // Everything after "--" is a file, even with a leading dash. The inner loop uses up `i`,
      // which ends the outer one as well.
      for (++i; i < argc; ++i) c->files.push_back(argv[i]);
    } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-' && std::strchr("dcrfhoPj", arg[1])) {
      if (!next(&v)) return fail(std::string("-") + arg[1] + " needs a value");
      switch (arg[1]) {
        case 'd': {
          // [name@]number, as sendfax takes it.
          const size_t at = v.rfind('@');
          // The split is at the last "@", so a name may contain one: "a@b@0301" gives the name
          // "a@b" and the number "0301". Without an "@" the whole value is the number.
          Destination d{at == std::string::npos ? "" : v.substr(0, at), at == std::string::npos ? v : v.substr(at + 1)};
          if (d.number.empty()) return fail("-d needs a fax number: " + v);
          if (d.name.empty()) d.name = d.number;
          // The checks run left to right and stop at the first failure, so `error` holds that
          // check's message.
          if (!FieldText(d.name, "destination's name", error) || !FieldText(d.number, "fax number", error) ||
              !DialableNumber(d.number, error))
            return false;
          // Tested before the push: the 50th destination is still taken and the 51st refused.
          if (c->destinations.size() == kMaxDestinations) return fail("a fax goes to at most 50 destinations");
          c->destinations.push_back(d);
          break;
        }
        case 'c':
          if (v == "on" || v == "yes") c->cover = 1;
          else if (v == "off" || v == "no") c->cover = 0;
          else return fail("-c takes on or off: " + v);
          break;
        case 'r':
          if (!FieldText(v, "subject", error)) return false;
          c->subject = v;
          break;
        case 'f':
          if (!FieldText(v, "sender's name", error)) return false;
          c->sender.name = v;
          break;
        case 'h':
          if (v.empty()) return fail("-h needs a printer name");
          c->printer = v;
          break;
        case 'o':
          if (!mfplp::ParseOptionValue(v, &c->options, error)) return false;
          break;
        case 'P': {
          // The ranges are parsed just to refuse a bad list early. The text is what is kept, and
          // Run() parses it again for the job, where it is known to be good.
          std::vector<std::pair<int, int>> ranges;
          if (!mfplp::ParsePageList(v, &ranges)) return fail("a page list is like 1-3,5,8-: " + v);
          c->pages = v;
          break;
        }
        case 'j':
          if (!mfplp::ParseThreads(v, &c->threads, error)) return false;
          break;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else {
      // A lone "-" also lands here, since the option branches need at least two characters.
      c->files.push_back(arg);
    }
  }
  // Help is answered before the required arguments are checked, so "--help" alone succeeds; a bad
  // option elsewhere on the line has still failed by now.
  if (c->help) return true;
  if (c->destinations.empty()) return fail("a destination is needed: -d [name@]number");
  if (c->files.empty() && !c->testPage) return fail("a file to send, or --test-page, is needed");
  if (!c->files.empty() && c->testPage) return fail("--test-page sends no files");
  return true;
}

// For Ann and 5550123 the script sets 3806 to "Ann", sets 3808 to "5550123" and clicks 3802. Both
// fields must be set before the click that adds them, and the order of `destinations` is the order
// of entry.
std::string SheetScript(const std::vector<Destination>& destinations) {
  // The sheet's typed-in entry: name (3806) and number (3808), then Add
  // (3802); OK once all are in.
  std::string script = "dialog \"Destination Settings\"\n";
  for (const Destination& d : destinations)
    script += "set 3806 " + Quoted(d.name) + "\nset 3808 " + Quoted(d.number) + "\nclick 3802\n";
  return script + "click 1\n";
}

}  // namespace mfpfax
