// The command line of mfp-lp, shaped like CUPS's lp: what is printed, on
// which printer, with which settings.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mfplp {

struct LpCommand {
  std::string printer;                                    // -d; empty: the default printer
  int copies = 1;                                         // -n
  std::vector<std::pair<std::string, std::string>> options;  // -o name=value, in order
  std::string title;                                      // -t
  std::string pages;                                      // -P, as given
  bool quiet = false;                                     // -q
  int threads = 0;                                        // -j; 0: one per core
  std::string preview;                                    // --preview DIR
  std::string output;                                     // --output: a FILE: printer's file (Windows path)
  std::string uiScript;                                   // --ui-script: answers to the driver's dialogs
  bool testPage = false;                                  // --test-page
  bool help = false;
  std::vector<std::string> files;
};

// Parses argv[1..]; false with `error` (one line) for a bad command line.
bool ParseLpCommand(int argc, char** argv, LpCommand* command, std::string* error);

// The pages of a page list ("1-3,5,8-"): true with the ranges [first, last]
// (last 0: to the end); false for a malformed list.
bool ParsePageList(const std::string& list, std::vector<std::pair<int, int>>* ranges);

// The values mfp-lp and mfp-sendfax take alike: an -o option ("name=value",
// or a bare name for yes), a -j number of threads (1 to 256). False with
// `error`.
bool ParseOptionValue(const std::string& text, std::vector<std::pair<std::string, std::string>>* options,
                      std::string* error);
bool ParseThreads(const std::string& text, int* threads, std::string* error);

// Whether page `page` (from 1) is in `ranges` (an empty list holds every page).
bool PageSelected(const std::vector<std::pair<int, int>>& ranges, int page);

}  // namespace mfplp
