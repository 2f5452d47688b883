// One print job from documents to the printer's port, as mfp-lp and
// mfp-sendfax run it: the settings record, the pages drawn through the GDI
// layer between StartDoc and EndDoc, progress, the summary and the
// previews read back from the job stream.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "documents.h"
#include "tool_exit.h"

namespace mfplp {

struct JobRequest {
  std::string printer;  // Windows-1252, as installed
  std::string port;     // the printer's port
  std::vector<Document> documents;
  std::vector<std::pair<int, int>> pages;  // the page list's ranges (empty: every page)
  std::string pageList;                    // as given, for messages
  std::vector<std::pair<std::string, std::string>> options;  // -o
  int copies = 1;
  int threads = 0;      // band encoders; 0: as the output module chooses (one per core)
  std::string title;    // UTF-8; empty: the first document's name
  std::string output;   // UTF-8 Windows path of a FILE: printer's file, or empty
  std::string preview;  // folder of the page pictures, or empty
  bool quiet = false;
  // What the job is called in the summary line ("printed", "faxed").
  const char* done = "printed";
  // Said when the driver ends the job at its start without an error code.
  std::string refusedAtStart =
      "the printer's driver did not start the job (a fax printer asks for its destinations: use mfp-sendfax)";
};

// Runs the job; answers the tool's exit code, having said why on stderr.
int RunJob(const JobRequest& request, const mfptool::Tool& tool);

// The pictures of the job stream in `file` (a printer's or a fax job):
// page-NNN.png in `dir`; false with `error`.
bool WritePreview(const std::string& file, const std::string& dir, int* pages, std::string* error);

// The environment variable the output modules take the number of band
// encoders from.
constexpr const char* kEncoderThreadsVariable = "MFP_ENCODER_THREADS";

}  // namespace mfplp
