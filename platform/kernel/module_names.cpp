// The one table of Windows program and module names whose built file is not
// simply the name lower-cased without its extension.
#include "search_path.h"

namespace mfp {
namespace {

struct BuiltName {
  const char* stem;       // the Windows name, lower-cased, without extension
  const char* builtFile;  // the file in bin/ (programs) or lib/ (modules)
};

// Add a line here for every such name, e.g. {"xxspl", "spoolrender"}.
const BuiltName kPrograms[] = {
    {"faxspl", "spoolrender"},  // the render program of the fax build's driver files
    {nullptr, nullptr},
};
const BuiltName kModules[] = {
    {"inpp", "ppinstall.so"},  // the print-processor installer, a library named INPP.EXE in a driver's files
    {"fax", "imgdrv16.so"},    // FAX.DRV, the printer driver of the fax build's driver files
    {"faxo", "ocmfax.so"},     // FAXO.DLL, the fax build's output module
    {nullptr, nullptr},
};

}  // namespace

const char* BuiltNameFromTable(const std::string& stem, FileKind kind) {
  for (const BuiltName* e = kind == FileKind::kProgram ? kPrograms : kModules; e->stem; ++e) {
    if (stem == e->stem) return e->builtFile;
  }
  return nullptr;
}

}  // namespace mfp
