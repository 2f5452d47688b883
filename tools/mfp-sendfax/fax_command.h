// The command line of mfp-sendfax, shaped like HylaFAX's sendfax: the
// destinations, the cover page and its sender, and what is sent.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mfpfax {

struct Destination {
  std::string name;    // UTF-8; the number when none was given
  std::string number;  // as given
};

// The sender on the cover page; empty fields keep the user's own.
struct Sender {
  std::string name, company, phone, fax, email;
};

struct FaxCommand {
  std::vector<Destination> destinations;  // -d [name@]number, in order
  int cover = -1;                         // -c on|off (-n off); -1: as the user's settings have it
  std::string subject;                    // -r
  Sender sender;                          // -f and --from-*
  std::string printer;                    // -h; empty: the first fax printer
  std::vector<std::pair<std::string, std::string>> options;  // -o name=value
  std::string pages;                      // -P
  int threads = 0;                        // -j
  bool quiet = false;                     // -q
  std::string preview, output;            // --preview DIR, --output <Windows path>
  bool testPage = false;                  // --test-page
  bool help = false;
  std::vector<std::string> files;
};

// The most destinations one fax job holds, and the characters the sheet's
// name and number fields take.
constexpr size_t kMaxDestinations = 50;
constexpr size_t kMaxFieldLength = 32;

// Parses argv[1..]; false with `error` (one line) for a bad command line.
bool ParseFaxCommand(int argc, char** argv, FaxCommand* command, std::string* error);

// The UI script that answers the destinations sheet: every destination
// typed in and added, then OK.
std::string SheetScript(const std::vector<Destination>& destinations);

}  // namespace mfpfax
