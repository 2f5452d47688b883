// drvui16: the module's entry and its export ordinals. The GUI functions
// themselves come from the settings core compiled for the printer record
// (drvui16_gui, linked in whole, and the job functions of drvui16_core),
// the sheet's entry from the settings sheet (drvsheet).
#include "sheet.h"
#include "ui16/gui_exports.h"
#include "ui16/job_printer.h"

MFP_EXPORT_ORDINALS(UI16_GUI_EXPORTS, {GUI_ORD_STARTJOBPJL, "GUISTARTJOBPJL"}, {GUI_ORD_PROMPT, "GUIPROMPT"},
                     {GUI_ORD_CLEANUPPROMPT, "GUICLEANUPPROMPT"});

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return LibMain(instance, 0, 0, nullptr);
  return TRUE;
}
