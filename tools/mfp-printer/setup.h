// Setting a printer up: its driver's files in the system directory, the
// installed driver's file lists, the spooler's printer, then the defaults
// and the install routine of the user-interface module, as the printer
// driver runs them when a printer is installed.
#pragma once

#include <string>
#include <vector>

namespace mfpprinter {

// A model description to install: its file image, the model's name (as the
// file stores it), the file name it gets ("VERANTO7140.XPI") and the build
// of the user-interface DLL it is set up with (XPI_BUILD_*: faxui16 or
// drvui16).
struct ModelFile {
  std::vector<uint8_t> bytes;
  std::string name;
  std::string fileName;
  bool imageLanguage = false;  // the fax model's page language (its output module is the fax one)
  int build = 0;               // XPI_BUILD_*: the build of the user-interface DLL it is set up with
};

// `named` is a model description file (".XPI"), a model text (".xpt",
// compiled here), or the name of a built sample model ("VERANTO7140",
// "VERANTO 7140"). False with the reason.
bool LoadModel(const std::string& named, ModelFile* model, std::string* error);

struct SetupRequest {
  std::string printer;  // Windows-1252
  std::string port = "FILE:";
  ModelFile model;
  std::vector<uint8_t> ini;  // the driver INI's bytes, or empty for none
};

// Installs the printer; false with the reason. The notes say what each
// step did.
bool SetUpPrinter(const SetupRequest& request, std::vector<std::string>* notes, std::string* error);

}  // namespace mfpprinter
