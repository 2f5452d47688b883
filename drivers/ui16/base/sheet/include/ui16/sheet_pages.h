// The page table's rows and what a build's GUIPROMPT does with them: one
// page setup record per row it includes, then either a modal sheet of this
// module or the pages handed to a host's sheet.
#pragma once

#include "ui16/sheet_base.h"

#define GUI_ORD_CLEANUPPROMPT 103
#define GUI_ORD_PROMPT 125

// A row of a page table; a table ends with a row whose title id is 0.
struct DIALOGPAGE {
  SHORT sPage;            // slot of the page in the sheet's arrays
  SHORT sidTitle;         // tab title in the language module
  SHORT sidDialog;        // template in the language module (0: none)
  SHORT sidDeviceDialog;  // second template (0 where a build has none)
  DLGPROC pfnDlgProc;
  PAGECOMMANDPROC pfnWM_COMMAND;
  PAGECHECKAPPLYPROC pfnCheckApply;
};

// The host's add-page function.
typedef BOOL(CALLBACK* GUIADDPAGEPROC)(LPVOID page, LPARAM lParam);

// Each build's private part of its settings record.
struct tagDDIGUIINFO;

// The sheet's entries every build exports (ui16/sheet_entry.h).
extern "C" {
// Answers 1 when its own sheet closed with the settings committed, else 2.
// The sheet instance takes over `record` (a global memory block); it is
// freed when the instance ends.
LONG GUIPROMPT(HWND hwnd, LPVOID record, tagDDIGUIINFO* priv, GUIADDPAGEPROC addPage, LPARAM lParam,
               SHORT properties, SHORT mode);
// Ends the sheet instance of the record: 1 when the settings were
// committed, else 2. A record that is not the instance's is left alone (2).
LONG GUICLEANUPPROMPT(LPVOID record, tagDDIGUIINFO* priv);
UINT CALLBACK GuiPropSheetCallback(HWND hwnd, UINT message, LPPROPSHEETPAGEA page);
}

// Fills one page setup record for `row` with template `templateId` and
// `flags`: the title string into tcPageTitle of the row's slot, the sheet as
// lParam. Answers false for a row whose slot is out of range.
bool FillPageDescriptor(SHEETBASE* sheet, const DIALOGPAGE& row, SHORT templateId, DWORD flags,
                        PROPSHEETPAGEA* out);

// Host-sheet mode. Every page is made before any reaches the host, so a
// page that cannot be made ends the instance (`end(record)`) while no host
// holds a page that points to it; the first page carries `release`, whose
// release notification ends the instance once the host lets the pages go.
// Answers 2, or the end's answer when it ended.
LONG HandPagesToHost(PROPSHEETPAGEA* psp, int count, LPFNPSPCALLBACKA release, GUIADDPAGEPROC addPage,
                     LPARAM lParam, LONG (*end)(void* record), void* record);

// The module's own modal sheet over `count` pages, captioned tcTitle, with
// the help button and without Apply. Answers 1 when the sheet ended
// committed (sButton 1), else 2.
LONG RunOwnSheet(HWND parent, SHEETBASE* sheet, PROPSHEETPAGEA* psp, int count);

// What a build's GUIPROMPT hands the shared run of its sheet instance.
struct SHEETRUN {
  HWND parent;
  GUIADDPAGEPROC addPage;  // the host's add-page function, or null for the own sheet
  LPARAM lParam;           // passed to addPage
  SHORT properties;
  SHORT mode;
  // Fills the page setup records (at most SHEET_SLOTS); answers how many.
  int (*fill)(SHEETBASE* sheet, PROPSHEETPAGEA* psp);
  // Fills tcTitle, the own sheet's caption.
  void (*caption)(SHEETBASE* sheet);
  LPFNPSPCALLBACKA release;   // the first page's release callback (host mode)
  LONG (*end)(void* record);  // GUICLEANUPPROMPT of the record
  void* record;
};
// The sheet instance's run once its state exists and the record names it:
// the mode fields (bWin95, bProperties, wMode, sButton, and
// bDefaultSettings with a host or else bApplicationSettings), the page
// setup records, then the pages handed to the host or the own modal sheet.
// Answers GUIPROMPT's answer. Without a state (memory was short) it
// answers 2 and frees a host's record, which nobody else would.
LONG RunSheetInstance(SHEETBASE* sheet, const SHEETRUN& run);
