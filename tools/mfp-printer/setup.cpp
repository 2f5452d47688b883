// Setting a printer of a model up in the root.
#include "setup.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "ui16/defaults.h"
#include "ui16/gui.h"
#include "ui16/xpi_source.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/paths.h"
#include "win/registry.h"
#include "win/spooler.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace mfpprinter {
namespace {

const char kSystemDir[] = "C:\\WINDOWS\\SYSTEM";
// The core driver file (the printer driver imgdrv16) names the language
// module (FAXML.DLL); INPP.EXE is the print-processor installer
// (ppinstall), PPR.DLL the print processor. The driver finds its companion
// files by their endings: the render program (SPL.EXE), the output module
// (O.DLL), the render library (E.DLL) and imgcore32 (32.DLL).
const char kCoreFile[] = "FAX.DRV";
const char* const kDriverFiles[] = {kCoreFile,  "INPP.EXE", "PPR.DLL",       "FAXSPL.EXE",
                                    "FAXO.DLL", "IMGENGINE.DLL", "IMGCORE32.DLL", "FAXFONTS.FL"};

// The user-interface module of a build, its file among the driver files,
// and its language module.
struct BuildFiles {
  const char* module;
  const char* file;
  const char* language;
};
const BuildFiles kFaxBuild = {"faxui16", "FAXUI16.DLL", nullptr};
const BuildFiles kPrinterBuild = {"drvui16", "DRVUI16.DLL", "DRVML.DLL"};

const BuildFiles& FilesOf(const ModelFile& model) {
  return model.build == XPI_BUILD_PRINTER ? kPrinterBuild : kFaxBuild;
}

bool ReadLinuxFile(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  out->assign(text.begin(), text.end());
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// The folder of the built sample models among the resources of the build
// or installation.
std::string SampleModelFolder() { return mfp::ResourceDir() + "/models"; }

std::string ModelNameOf(const std::vector<uint8_t>& xpi) {
  XPIHEADER head;
  if (xpi.size() < sizeof head) return "";
  std::memcpy(&head, xpi.data(), sizeof head);
  std::string name;
  for (size_t i = size_t(head.lPrinterName); i < xpi.size() && xpi[i] != 0 && name.size() < 31; ++i)
    name += char(xpi[i]);
  return name;
}

bool WriteSystemFile(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
  std::string dir, windowsPath, path;
  if (!mfp::MapPath(kSystemDir, dir) || !mfp::MakeDirs(dir) ||
      !mfp::MapFilePath((std::string(kSystemDir) + "\\" + name).c_str(), windowsPath, path)) {
    *error = "the system directory cannot be made";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out.flush()) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool SetValue(HKEY key, const char* name, DWORD type, const std::string& data) {
  return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())) ==
         ERROR_SUCCESS;
}

// The installed driver of the model: its files in the system directory.
bool RegisterDriver(const ModelFile& model, const std::string& iniName, std::string* error) {
  std::string dependent = model.fileName + '\0';
  dependent += std::string(FilesOf(model).file) + '\0';
  if (FilesOf(model).language != nullptr) dependent += std::string(FilesOf(model).language) + '\0';
  // The printer build renders watermarks with the watermark maker.
  if (model.build == XPI_BUILD_PRINTER) dependent += std::string("WM.EXE") + '\0';
  for (const char* file : kDriverFiles) dependent += std::string(file) + '\0';
  if (!iniName.empty()) dependent += iniName + '\0';
  dependent += '\0';
  HKEY key = nullptr;
  const std::string path = std::string(MFP_DRIVERS_KEY) + "\\" + model.name;
  if (RegCreateKey(HKEY_LOCAL_MACHINE, path.c_str(), &key) != ERROR_SUCCESS) {
    *error = "cannot make the driver key " + path;
    return false;
  }
  const bool ok = SetValue(key, "Dependent Files", REG_MULTI_SZ, dependent) &&
                  SetValue(key, "Data File", REG_SZ, model.fileName + '\0') &&
                  SetValue(key, "Driver", REG_SZ, std::string(kCoreFile) + '\0');
  RegCloseKey(key);
  if (!ok) *error = "cannot write the driver's file lists";
  return ok;
}

// The output module of the printer models' page language.
const char kPrinterOutputModule[] = "ocmprn.DLL";

bool SetPrinterString(const std::string& printer, const char* name, const std::string& value) {
  HANDLE h = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &h, nullptr)) return false;
  std::string data = value + '\0';
  const DWORD rc = SetPrinterDataA(h, const_cast<LPSTR>(name), REG_SZ, reinterpret_cast<LPBYTE>(data.data()),
                                   static_cast<DWORD>(data.size()));
  ClosePrinter(h);
  return rc == ERROR_SUCCESS;
}

std::string PrintProcessorOf(const std::string& printer) {
  HANDLE h = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &h, nullptr)) return "";
  DWORD needed = 0;
  GetPrinterA(h, 2, nullptr, 0, &needed);
  std::vector<BYTE> buf(needed);
  std::string name;
  if (needed > 0 && GetPrinterA(h, 2, buf.data(), needed, &needed)) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buf.data());
    if (info->pPrintProcessor != nullptr) name = info->pPrintProcessor;
  }
  ClosePrinter(h);
  return name;
}

// The defaults, the install routine and the stored settings, through the
// user-interface module as the printer driver calls it.
bool RunDriverSetup(const std::string& printer, const BuildFiles& build, std::string* error) {
  HMODULE ui = LoadLibrary(build.module);
  if (ui == nullptr) {
    *error = std::string("cannot load the user-interface module ") + build.module + ": " +
             mfp::LastModuleLoadError();
    return false;
  }
  auto getValue = reinterpret_cast<decltype(&GUIGETVALUE)>(GetProcAddress(ui, "GUIGETVALUE"));
  auto store = reinterpret_cast<decltype(&GUISETPRINTERDATA)>(GetProcAddress(ui, "GUISETPRINTERDATA"));
  bool ok = getValue != nullptr && store != nullptr;
  if (ok) {
    // The module makes the record of its own build's size: room for the
    // larger one, the device name in place, then the defaults selector.
    union {
      QLDEVMODE fax;
      BYTE bytes[4096];
    } record = {};
    const LONG_PTR size = getValue(GUI_VALUE_PRIVATE_SIZE, nullptr);
    ok = size > 0 && size_t(size) + sizeof(DEVMODE) <= sizeof record.bytes;
    if (ok) {
      SetDeviceName(record.fax.dm.dmDeviceName, printer.c_str(), CCHDEVICENAME);
      auto* priv = reinterpret_cast<LPDDIGUIINFO>(record.bytes + sizeof(DEVMODE));
      getValue(GUI_VALUE_DEFAULTS, priv);
      getValue(GUI_VALUE_INSTALL, priv);
      ok = store(printer.c_str(), reinterpret_cast<QLDEVMODE*>(record.bytes)) == 1;
    }
    if (!ok) *error = "the settings could not be stored";
  } else {
    *error = std::string(build.module) + " lacks GUIGETVALUE or GUISETPRINTERDATA";
  }
  FreeLibrary(ui);
  return ok;
}

}  // namespace

bool LoadModel(const std::string& named, ModelFile* model, std::string* error) {
  std::string path = named, stem;
  if (access(named.c_str(), R_OK) == 0) {
    const size_t slash = named.rfind('/');
    stem = named.substr(slash == std::string::npos ? 0 : slash + 1);
    stem = stem.substr(0, stem.rfind('.'));
  } else {
    for (char c : named)
      if (c != ' ') stem += c;
    path = SampleModelFolder() + "/" + Upper(stem) + ".XPI";
  }
  std::vector<uint8_t> bytes;
  if (!ReadLinuxFile(path, &bytes)) {
    *error = "no model file or sample model '" + named + "'";
    return false;
  }
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xpt") == 0) {
    const std::string text(bytes.begin(), bytes.end());
    const std::string dir = path.find('/') != std::string::npos ? path.substr(0, path.rfind('/')) : ".";
    std::vector<uint8_t> compiled;
    if (!xpic::CompileXpi(text, dir, &compiled, error)) return false;
    bytes = compiled;
  }
  XpiBytes source(bytes);
  LPPRNINFO info = XpiLoadInfo(source);
  if (info == nullptr) {
    *error = "'" + named + "' is not a model description file this driver reads";
    return false;
  }
  model->imageLanguage = info->sPDL == PDL_IMAGE;
  model->build = info->sBuild;
  GlobalFreePtr(info);
  if (model->build != XPI_BUILD_FAX && model->build != XPI_BUILD_PRINTER) {
    *error = "the model file names no build of the user-interface module this driver has";
    return false;
  }
  model->bytes = bytes;
  model->name = ModelNameOf(bytes);
  model->fileName = Upper(stem) + ".XPI";
  if (model->name.empty()) {
    *error = "the model file names no model";
    return false;
  }
  return true;
}

bool SetUpPrinter(const SetupRequest& r, std::vector<std::string>* notes, std::string* error) {
  if (r.printer.empty() || r.printer.size() > CCHDEVICENAME || r.printer.find_first_of("\\,") != std::string::npos) {
    *error = "a printer name has 1 to 32 characters, without a backslash or a comma";
    return false;
  }
  if (!WriteSystemFile(r.model.fileName, r.model.bytes, error)) return false;
  notes->push_back(std::string("model file ") + kSystemDir + "\\" + r.model.fileName + " (" + r.model.name + ")");
  std::string iniName;
  if (!r.ini.empty()) {
    iniName = r.model.fileName.substr(0, r.model.fileName.size() - 4) + ".INI";
    if (!WriteSystemFile(iniName, r.ini, error)) return false;
    notes->push_back(std::string("driver INI ") + kSystemDir + "\\" + iniName);
  }
  if (!RegisterDriver(r.model, iniName, error)) return false;

  PRINTER_INFO_2A info = {};
  info.pPrinterName = const_cast<LPSTR>(r.printer.c_str());
  info.pPortName = const_cast<LPSTR>(r.port.c_str());
  info.pDriverName = const_cast<LPSTR>(r.model.name.c_str());
  HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (h == nullptr) {
    *error = "the spooler refused the printer: " + mfp::SpoolErrorText(GetLastError());
    return false;
  }
  ClosePrinter(h);
  notes->push_back("printer '" + r.printer + "' on port " + r.port);

  // The driver files name the fax output module; the jobs of a printer
  // model (one of the printer build, or of a page language other than the
  // image language) are written by the printer's output module, which its
  // printer data name. It is named before the install routine runs, so an
  // INI's [PrinterDriver] "Ocm" replaces it.
  const BuildFiles& build = FilesOf(r.model);
  if (r.model.build == XPI_BUILD_PRINTER || !r.model.imageLanguage) {
    if (!SetPrinterString(r.printer, "Ocm", kPrinterOutputModule)) {
      *error = "the printer's output module could not be recorded";
      return false;
    }
    notes->push_back(std::string("output module ") + kPrinterOutputModule);
  }
  if (!RunDriverSetup(r.printer, build, error)) return false;
  notes->push_back(std::string("user-interface module ") + build.file + ": default settings stored, install routine run");
  const std::string processor = PrintProcessorOf(r.printer);
  notes->push_back("print processor " + (processor.empty() ? std::string("(none)") : processor));
  return true;
}

}  // namespace mfpprinter
