// Binding the GUI functions of the user-interface module and calling them.
#include "gui_link.h"

#include <mutex>

#include "ui16/trace.h"
#include "win/handles.h"
#include "win/module.h"

namespace imgdrv {
namespace {

const char kUiModule[] = "faxui16";
const char kUiModuleName[] = "drvui16";  // the module name both builds carry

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

const GuiApi& BoundModule() {
  static GuiApi api;
  static std::once_flag once;
  std::call_once(once, [] {
    HMODULE module = LoadLibraryA(kUiModule);
    if (module == nullptr) module = LoadLibraryA(kUiModuleName);
    if (module == nullptr || !BindGui(api, module)) {
      Tracef(1, "ERROR: the user-interface module %s cannot be bound\n", kUiModule);
      api = GuiApi();
    }
  });
  return api;
}

// Traced once per call site when the module lacks a function.
LONG Missing(const char* name) {
  Tracef(1, "ERROR: %s is not exported by the user-interface module\n", name);
  return 0;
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
  return found > 0;
}

const GuiApi& Gui() { return g_override ? *g_override : BoundModule(); }

CallSlot::CallSlot(void* p) : slot(mfp::RegisterSlot(p)) {}
CallSlot::~CallSlot() { mfp::ReleaseSlot(slot); }
void CallSlot::Rebind(void* p) { mfp::RebindSlot(slot, p); }

void SetGuiApi(const GuiApi* api) { g_override = api; }

LONG_PTR GuiGetValue(DWORD selector, LPDDIGUIINFO priv) {
  const GuiApi& g = Gui();
  return g.GetValue ? g.GetValue(selector, priv) : Missing("GUIGETVALUE");
}

LONG GuiGetPhysPageSize(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT size) {
  const GuiApi& g = Gui();
  return g.GetPhysPageSize ? g.GetPhysPageSize(priv, paper, orientation, size) : Missing("GUIGETPHYSPAGESIZE");
}

LONG GuiGetPrintingOffset(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT offset) {
  const GuiApi& g = Gui();
  return g.GetPrintingOffset ? g.GetPrintingOffset(priv, paper, orientation, offset) : Missing("GUIGETPRINTINGOFFSET");
}

LONG GuiModify(LPDDIGUIINFO source, LPDDIGUIINFO target) {
  const GuiApi& g = Gui();
  return g.Modify ? g.Modify(source, target) : Missing("GUIMODIFY");
}

LONG GuiDefaults(LPVOID first, LPVOID second) {
  const GuiApi& g = Gui();
  return g.Defaults ? g.Defaults(first, second) : Missing("GUIDEFAULTS");
}

LONG GuiGetPrinterData(LPCSTR device, LPVOID record) {
  const GuiApi& g = Gui();
  return g.GetPrinterData ? g.GetPrinterData(device, static_cast<QLDEVMODE*>(record), nullptr)
                          : Missing("GUIGETPRINTERDATA");
}

LONG GuiSetPrinterData(LPCSTR device, const void* record) {
  const GuiApi& g = Gui();
  return g.SetPrinterData ? g.SetPrinterData(device, static_cast<const QLDEVMODE*>(record))
                          : Missing("GUISETPRINTERDATA");
}

LONG GuiGetPrinterModel(LPSTR path, LPCSTR device, LPSTR model) {
  const GuiApi& g = Gui();
  return g.GetPrinterModel ? g.GetPrinterModel(path, device, model) : Missing("GUIGETPRINTERMODEL");
}

LONG GuiPrinterData(LPVOID first, LPVOID second, LPVOID third, LPVOID fourth) {
  const GuiApi& g = Gui();
  return g.PrinterData ? g.PrinterData(first, second, third, fourth) : Missing("GUIPRINTERDATA");
}

int GuiStartJob(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR reserved, LPVOID out, MAKEOVL* makeOvl,
                JOBINFO* job) {
  const GuiApi& g = Gui();
  return g.StartJob ? g.StartJob(priv, dm, docName, reserved, out, makeOvl, job) : int(Missing("GUISTARTJOB"));
}

int GuiStartPage(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page) {
  const GuiApi& g = Gui();
  // Without the function no page is decided: the page runs as given.
  return g.StartPage ? g.StartPage(priv, dm, page) : int(Missing("GUISTARTPAGE"));
}

int GuiEndJob(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end) {
  const GuiApi& g = Gui();
  if (g.EndJob) return g.EndJob(priv, dm, out, end);
  Missing("GUIENDJOB");
  return -1;
}

LONG GuiDuplex(LPDDIGUIINFO priv) {
  const GuiApi& g = Gui();
  return g.Duplex ? g.Duplex(priv) : Missing("GUIDUPLEX");
}

LONG GuiBins(LPDDIGUIINFO priv, LPVOID output) {
  const GuiApi& g = Gui();
  return g.Bins ? g.Bins(priv, output) : Missing("GUIBINS");
}

LONG GuiBinNames(LPDDIGUIINFO priv, LPVOID output) {
  const GuiApi& g = Gui();
  return g.BinNames ? g.BinNames(priv, output) : Missing("GUIBINNAMES");
}

LONG GuiCopies(LPDDIGUIINFO priv) {
  const GuiApi& g = Gui();
  return g.Copies ? g.Copies(priv) : Missing("GUICOPIES");
}

}  // namespace imgdrv
