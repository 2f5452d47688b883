// The settings record as code outside the settings core sees it: the types
// by name only. Each build of the user-interface DLL lays out its own record
// under these names (ui16/settings_record.h); the printer driver hands
// records through without reading the private part.
#pragma once

typedef struct tagQLDEVMODE QLDEVMODE, *LPQLDEVMODE;
typedef struct tagDDIGUIINFO DDIGUIINFO, *LPDDIGUIINFO;
typedef struct tagGUI_INFO GUI_INFO, *LPGUI_INFO;
