// faxui16: the module's entry and its export ordinals. The GUI functions
// themselves come from the settings core compiled for the fax record
// (faxui16_gui, linked in whole, and the job functions of faxui16_core),
// the sheet functions from the settings sheet (faxsheet).
#include "sheet.h"
#include "ui16/gui_exports.h"

MFP_EXPORT_ORDINALS(UI16_GUI_EXPORTS, {GUI_ORD_PROMPT, "GUIPROMPT"}, {GUI_ORD_CLEANUPPROMPT, "GUICLEANUPPROMPT"},
                     {GUI_ORD_ZRB_ABOUTTAB, "ZRB_GUIABOUTTABDLGPROC"}, {GUI_ORD_ERRORDLG, "GUIERRORDLGPROC"},
                     {GUI_ORD_ZRB_PAPER, "ZRB_GUIPAPERDLGPROC"}, {GUI_ORD_ABOUTDLG, "GUIABOUTDLGPROC"},
                     {GUI_ORD_ABOUTTAB, "GUIABOUTTABDLGPROC"});

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) return LibMain(instance, 0, 0, nullptr);
  return TRUE;
}
