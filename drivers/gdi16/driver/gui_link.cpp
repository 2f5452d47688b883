// Binding the GUI functions of the user-interface module and calling them.
#include "gui_link.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "driver_files.h"
#include "ui16/trace.h"
#include "win/handles.h"
#include "win/module.h"

namespace imgdrv {
namespace {

const char kUiModule[] = "faxui16";
const char kUiModuleName[] = "drvui16";  // the module name both builds carry

const char kUiSuffix[] = "UI16.DLL";  // the module's entry among the driver files

const GuiApi* g_override = nullptr;

template <class F>
void BindOrdinal(F& slot, HMODULE module, WORD ordinal, int& found) {
  slot = reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCE(ordinal)));
  if (slot) ++found;
}

template <class F>
void BindName(F& slot, HMODULE module, const char* name, int& found) {
  slot = reinterpret_cast<F>(GetProcAddress(module, name));
  if (slot) ++found;
}

// The modules bound so far, by the file name the driver files give (""
// for the fallback), and the one the printer named last chose.
struct BoundTable {
  std::string file;
  GuiApi api;
};
std::mutex g_bindLock;
std::vector<std::unique_ptr<BoundTable>> g_bound;
std::string g_chosen;

// Loads and binds a module: the printer's by its bare name (found along the
// search path, never by a path from the registry), else faxui16, else
// drvui16.
void Bind(BoundTable& t) {
  HMODULE module = t.file.empty() ? nullptr : LoadLibraryA(t.file.c_str());
  if (!t.file.empty() && module == nullptr)
    Tracef(1, "ERROR: the user-interface module %s cannot be loaded\n", t.file.c_str());
  if (module == nullptr) module = LoadLibraryA(kUiModule);
  if (module == nullptr) module = LoadLibraryA(kUiModuleName);
  if (module == nullptr || !BindGui(t.api, module)) {
    Tracef(1, "ERROR: the user-interface module %s cannot be bound\n", t.file.empty() ? kUiModule : t.file.c_str());
    t.api = GuiApi();
  }
}

const GuiApi& BoundModule() {
  std::lock_guard<std::mutex> lock(g_bindLock);
  for (const auto& t : g_bound)
    if (t->file == g_chosen) return t->api;
  g_bound.push_back(std::make_unique<BoundTable>());
  g_bound.back()->file = g_chosen;
  Bind(*g_bound.back());
  return g_bound.back()->api;
}

// Traced once per call site when the module lacks a function.
LONG Missing(const char* name) {
  Tracef(1, "ERROR: %s is not exported by the user-interface module\n", name);
  return 0;
}

// Calls the module's function in `slot`; 0 (traced) when it has none.
template <class F, class... Args>
auto CallGui(F GuiApi::*slot, const char* name, Args... args) {
  const F function = Gui().*slot;
  using Answer = decltype(function(args...));
  return function ? function(args...) : static_cast<Answer>(Missing(name));
}

}  // namespace

bool BindGui(GuiApi& api, HMODULE module) {
  int found = 0;
  BindOrdinal(api.BinAdjust, module, kOrdBinAdjust, found);
  BindOrdinal(api.BinNames, module, kOrdBinNames, found);
  BindOrdinal(api.Bins, module, kOrdBins, found);
  BindOrdinal(api.CleanUpPrompt, module, kOrdCleanUpPrompt, found);
  BindOrdinal(api.Copies, module, kOrdCopies, found);
  BindOrdinal(api.Defaults, module, kOrdDefaults, found);
  BindOrdinal(api.Duplex, module, kOrdDuplex, found);
  BindOrdinal(api.EndJob, module, kOrdEndJob, found);
  BindOrdinal(api.FileDependencies, module, kOrdFileDependencies, found);
  BindOrdinal(api.GetPhysPageSize, module, kOrdGetPhysPageSize, found);
  BindOrdinal(api.GetPrinterData, module, kOrdGetPrinterData, found);
  BindOrdinal(api.GetPrinterModel, module, kOrdGetPrinterModel, found);
  BindOrdinal(api.GetPrintingOffset, module, kOrdGetPrintingOffset, found);
  BindOrdinal(api.GetValue, module, kOrdGetValue, found);
  BindOrdinal(api.MaxExtent, module, kOrdMaxExtent, found);
  BindOrdinal(api.MinExtent, module, kOrdMinExtent, found);
  BindOrdinal(api.Modify, module, kOrdModify, found);
  BindOrdinal(api.PaperNames, module, kOrdPaperNames, found);
  BindOrdinal(api.PaperSize, module, kOrdPaperSize, found);
  BindOrdinal(api.Papers, module, kOrdPapers, found);
  BindOrdinal(api.PrinterData, module, kOrdPrinterData, found);
  BindOrdinal(api.Prompt, module, kOrdPrompt, found);
  BindOrdinal(api.SetPrinterData, module, kOrdSetPrinterData, found);
  BindOrdinal(api.StartJob, module, kOrdStartJob, found);
  BindOrdinal(api.StartPage, module, kOrdStartPage, found);
  BindOrdinal(api.TrueType, module, kOrdTrueType, found);
  HMODULE named = GetModuleHandleA(kUiModuleName);
  BindName(api.EnumResolutions, named ? named : module, "GUIENUMRESOLUTIONS", found);
  BindName(api.StartJobPjl, module, "GUISTARTJOBPJL", found);
  BindName(api.Nup, module, "GUINUP", found);
  return found > 0;
}

const GuiApi& Gui() { return g_override ? *g_override : BoundModule(); }

CallSlot::CallSlot(void* p) : slot(mfp::RegisterSlot(p)) {}
CallSlot::~CallSlot() { mfp::ReleaseSlot(slot); }
void CallSlot::Rebind(void* p) { mfp::RebindSlot(slot, p); }

void SetGuiApi(const GuiApi* api) { g_override = api; }

void UseGuiOfPrinter(LPCSTR device) {
  char file[PATH_SIZE] = {};
  if (device == nullptr || device[0] == '\0' || !FindDependentFileBySuffix(device, kUiSuffix, file, false)) return;
  std::lock_guard<std::mutex> lock(g_bindLock);
  g_chosen = file;
}

LONG_PTR GuiGetValue(DWORD selector, LPDDIGUIINFO priv) {
  return CallGui(&GuiApi::GetValue, "GUIGETVALUE", selector, priv);
}

LONG GuiGetPhysPageSize(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT size) {
  return CallGui(&GuiApi::GetPhysPageSize, "GUIGETPHYSPAGESIZE", priv, paper, orientation, size);
}

LONG GuiGetPrintingOffset(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT offset) {
  return CallGui(&GuiApi::GetPrintingOffset, "GUIGETPRINTINGOFFSET", priv, paper, orientation, offset);
}

LONG GuiModify(LPDDIGUIINFO source, LPDDIGUIINFO target) {
  return CallGui(&GuiApi::Modify, "GUIMODIFY", source, target);
}

LONG GuiDefaults(LPVOID first, LPVOID second) {
  return CallGui(&GuiApi::Defaults, "GUIDEFAULTS", first, second);
}

LONG GuiGetPrinterData(LPCSTR device, LPVOID record) {
  return CallGui(&GuiApi::GetPrinterData, "GUIGETPRINTERDATA", device, static_cast<QLDEVMODE*>(record), nullptr);
}

LONG GuiSetPrinterData(LPCSTR device, const void* record) {
  return CallGui(&GuiApi::SetPrinterData, "GUISETPRINTERDATA", device, static_cast<const QLDEVMODE*>(record));
}

LONG GuiGetPrinterModel(LPSTR path, LPCSTR device, LPSTR model) {
  return CallGui(&GuiApi::GetPrinterModel, "GUIGETPRINTERMODEL", path, device, model);
}

LONG GuiPrinterData(LPVOID first, LPVOID second, LPVOID third, LPVOID fourth) {
  return CallGui(&GuiApi::PrinterData, "GUIPRINTERDATA", first, second, third, fourth);
}

int GuiStartJob(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR reserved, LPVOID out, MAKEOVL* makeOvl,
                JOBINFO* job) {
  return CallGui(&GuiApi::StartJob, "GUISTARTJOB", priv, dm, docName, reserved, out, makeOvl, job);
}

int GuiStartPage(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page) {
  // Without the function no page is decided: the page runs as given.
  return CallGui(&GuiApi::StartPage, "GUISTARTPAGE", priv, dm, page);
}

int GuiEndJob(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end) {
  const GuiApi& g = Gui();
  if (g.EndJob) return g.EndJob(priv, dm, out, end);
  Missing("GUIENDJOB");
  return -1;
}

LONG GuiDuplex(LPDDIGUIINFO priv) {
  return CallGui(&GuiApi::Duplex, "GUIDUPLEX", priv);
}

LONG GuiBins(LPDDIGUIINFO priv, LPVOID output) {
  return CallGui(&GuiApi::Bins, "GUIBINS", priv, output);
}

LONG GuiBinNames(LPDDIGUIINFO priv, LPVOID output) {
  return CallGui(&GuiApi::BinNames, "GUIBINNAMES", priv, output);
}

LONG GuiCopies(LPDDIGUIINFO priv) {
  return CallGui(&GuiApi::Copies, "GUICOPIES", priv);
}

}  // namespace imgdrv
