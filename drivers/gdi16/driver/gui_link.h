// The driver's link to the user-interface module: the GUI functions bound
// as an import table would bind them, by ordinal from faxui16 (100 to 129),
// GUIENUMRESOLUTIONS by name from the module named drvui16, and the printer
// build's GUISTARTJOBPJL by name when the module exports it.
//
// The user-interface module carries the module name drvui16 whichever
// build it is: when no module of that name is loaded, GUIENUMRESOLUTIONS is
// taken from the user-interface module the driver loaded. That module is
// the one the installed driver of the printer an entry point named last
// lists (the dependent file ending in "UI16.DLL": FAXUI16.DLL for the fax
// build, DRVUI16.DLL for the printer build), else faxui16, else drvui16;
// each module is loaded and bound once.
//
// Every call goes through a wrapper of the same name in mixed case: a
// function the module lacks is traced and answers 0 (a failure for every
// function of the table).
#pragma once

#include "ui16/devmode_public.h"
#include "ui16/record.h"
#include "ui16/job_records.h"
#include "win/types.h"

namespace imgdrv {

// Ordinals of the GUI functions in the user-interface module.
enum GuiOrdinal : WORD {
  kOrdBinAdjust = 100,
  kOrdBinNames = 101,
  kOrdBins = 102,
  kOrdCleanUpPrompt = 103,
  kOrdCopies = 104,
  kOrdDefaults = 105,
  kOrdDuplex = 106,
  kOrdEndJob = 107,
  kOrdFileDependencies = 109,
  kOrdGetPhysPageSize = 113,
  kOrdGetPrinterData = 114,
  kOrdGetPrinterModel = 115,
  kOrdGetPrintingOffset = 116,
  kOrdGetValue = 117,
  kOrdMaxExtent = 118,
  kOrdMinExtent = 119,
  kOrdModify = 120,
  kOrdPaperNames = 121,
  kOrdPaperSize = 122,
  kOrdPapers = 123,
  kOrdPrinterData = 124,
  kOrdPrompt = 125,
  kOrdSetPrinterData = 126,
  kOrdStartJob = 127,
  kOrdStartPage = 128,
  kOrdTrueType = 129,
};

// The host's add-page function handed through to GUIPROMPT.
typedef BOOL(CALLBACK* GUIADDPAGEPROC)(LPVOID page, LPARAM data);

struct GuiApi {
  LONG (*BinAdjust)(LPDDIGUIINFO priv) = nullptr;
  LONG (*BinNames)(LPDDIGUIINFO priv, LPVOID output) = nullptr;
  LONG (*Bins)(LPDDIGUIINFO priv, LPVOID output) = nullptr;
  LONG (*CleanUpPrompt)(LPVOID record, LPDDIGUIINFO priv) = nullptr;
  LONG (*Copies)(LPDDIGUIINFO priv) = nullptr;
  LONG (*Defaults)(LPVOID first, LPVOID second) = nullptr;
  LONG (*Duplex)(LPDDIGUIINFO priv) = nullptr;
  int (*EndJob)(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end) = nullptr;
  LONG (*EnumResolutions)(LPDDIGUIINFO priv, LPVOID output) = nullptr;
  LONG (*FileDependencies)(LPDDIGUIINFO priv, LPSTR output) = nullptr;
  LONG (*GetPhysPageSize)(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT size) = nullptr;
  LONG (*GetPrinterData)(LPCSTR device, QLDEVMODE* output, LPVOID unused) = nullptr;
  LONG (*GetPrinterModel)(LPSTR path, LPCSTR device, LPSTR model) = nullptr;
  LONG (*GetPrintingOffset)(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT offset) = nullptr;
  LONG_PTR (*GetValue)(DWORD selector, LPDDIGUIINFO priv) = nullptr;
  LONG (*MaxExtent)(LPDDIGUIINFO priv) = nullptr;
  LONG (*MinExtent)(LPDDIGUIINFO priv) = nullptr;
  LONG (*Nup)(LPDDIGUIINFO priv, LPVOID output) = nullptr;  // GUINUP, by name; may be missing
  LONG (*Modify)(LPDDIGUIINFO source, LPDDIGUIINFO target) = nullptr;
  LONG (*PaperNames)(LPDDIGUIINFO priv, LPVOID output) = nullptr;
  LONG (*PaperSize)(LPDDIGUIINFO priv, LPVOID output) = nullptr;
  LONG (*Papers)(LPDDIGUIINFO priv, LPVOID output) = nullptr;
  LONG (*PrinterData)(LPVOID first, LPVOID second, LPVOID third, LPVOID fourth) = nullptr;
  LONG (*Prompt)(HWND hwnd, LPVOID record, LPDDIGUIINFO priv, GUIADDPAGEPROC addPage, LPARAM data, SHORT sheet,
                 SHORT mode) = nullptr;
  LONG (*SetPrinterData)(LPCSTR device, const QLDEVMODE* record) = nullptr;
  int (*StartJob)(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR reserved, LPVOID out, MAKEOVL* makeOvl,
                  JOBINFO* job) = nullptr;
  LONG (*StartJobPjl)(LPDDIGUIINFO priv, DEVMODE* dm, LPCSTR docName, LPSTR buffer) = nullptr;
  int (*StartPage)(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page) = nullptr;
  LONG (*TrueType)(LPDDIGUIINFO priv) = nullptr;
};

// The table of the loaded user-interface module, bound at the first call
// (an empty table when no module could be loaded).
const GuiApi& Gui();

// Names the printer whose driver files choose the module of the calls that
// follow; the entry points that name a printer call it first. A printer
// whose driver files list no such module leaves the choice as it was.
void UseGuiOfPrinter(LPCSTR device);

// Binds the table from a loaded module (GUIENUMRESOLUTIONS as described
// above). Answers false when the module exports none of the functions.
bool BindGui(GuiApi& api, HMODULE module);

// Replaces the bound table (null restores the module's): for tests that
// play the user-interface module.
void SetGuiApi(const GuiApi* api);

// Selectors of GUIGETVALUE the driver asks.
enum GuiValue : DWORD {
  kValPrivateSize = 0x00000000,
  kValCollate = 0x00000001,
  kValIccManufacturer = 0x00000010,
  kValEdgeToEdge = 0x00000020,
  kValMarginLeft = 0x00000021,
  kValMarginRight = 0x00000022,
  kValMarginTop = 0x00000024,
  kValMarginBottom = 0x00000028,
  kValCenterMargin = 0x00000030,
  kValOuterMargin = 0x00000031,
  kValIccModel = 0x00000040,
  kValIcmMethod = 0x00000008,
  kValExtra = 0x00000050,
  kValBindOptions = 0x00000060,
  kValBindSecond = 0x00000061,
  kValLanguageFeatures = 0x00000800,
  kValBackCover = 0x00002000,
  kValResolution = 0x00020000,
  kValDefaultPaper = 0x00080000,
  kValRotate180 = 0x00100000,
  kValBooklet = 0x00200000,
  kValDefaultSource = 0x00400000,
  kValBindLong = 0x01000000,
  kValInstall = 0x01000002,
  kValBuildDefaults = 0x01000003,
  kValPageBorderWidth = 0x01000004,
  kValPageBoxValue = 0x01000014,
  kValBindShort = 0x02000000,
  kValArbitraryMargins = 0x04000000,
  kValColorMode = 0x08000000,
  kValReverseOrder = 0x80000000,
};

// The wrappers. Each answers 0 when the module lacks the function.
LONG_PTR GuiGetValue(DWORD selector, LPDDIGUIINFO priv);
LONG GuiGetPhysPageSize(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT size);
LONG GuiGetPrintingOffset(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT offset);
LONG GuiModify(LPDDIGUIINFO source, LPDDIGUIINFO target);
LONG GuiDefaults(LPVOID first, LPVOID second);
LONG GuiGetPrinterData(LPCSTR device, LPVOID record);
LONG GuiSetPrinterData(LPCSTR device, const void* record);
LONG GuiGetPrinterModel(LPSTR path, LPCSTR device, LPSTR model);
LONG GuiPrinterData(LPVOID first, LPVOID second, LPVOID third, LPVOID fourth);
int GuiStartJob(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR reserved, LPVOID out, MAKEOVL* makeOvl,
                JOBINFO* job);
int GuiStartPage(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page);
int GuiEndJob(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end);
LONG GuiDuplex(LPDDIGUIINFO priv);
LONG GuiBins(LPDDIGUIINFO priv, LPVOID output);
LONG GuiBinNames(LPDDIGUIINFO priv, LPVOID output);
LONG GuiCopies(LPDDIGUIINFO priv);

// A buffer of the driver handed to the module inside a job record (a
// 32-bit slot of the handle table), registered for one call.
class CallSlot {
 public:
  explicit CallSlot(void* p);
  ~CallSlot();
  CallSlot(const CallSlot&) = delete;
  CallSlot& operator=(const CallSlot&) = delete;
  void Rebind(void* p);  // the buffer was replaced
  DWORD slot;
};

// Whether the module exports the function (GUISTARTJOBPJL, GUIPROMPT ...).
inline bool GuiHas(const void* function) { return function != nullptr; }

}  // namespace imgdrv
