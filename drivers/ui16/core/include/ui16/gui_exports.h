// The export table every build's module gives the printer driver: each GUI
// function under its name and at its ordinal (ui16/gui.h). A module writes
// MFP_EXPORT_ORDINALS(UI16_GUI_EXPORTS) once.
#pragma once

#include "ui16/gui.h"
#include "win/module.h"

#define UI16_GUI_EXPORTS                                                                                      \
  {GUI_ORD_ENUMRESOLUTIONS, "GUIENUMRESOLUTIONS"}, {GUI_ORD_BINADJUST, "GUIBINADJUST"},                       \
      {GUI_ORD_BINNAMES, "GUIBINNAMES"}, {GUI_ORD_BINS, "GUIBINS"}, {GUI_ORD_COPIES, "GUICOPIES"},            \
      {GUI_ORD_DEFAULTS, "GUIDEFAULTS"}, {GUI_ORD_DUPLEX, "GUIDUPLEX"},                                       \
      {GUI_ORD_FILEDEPENDENCIES, "GUIFILEDEPENDENCIES"}, {GUI_ORD_GETFONTLIST, "GUIGETFONTLIST"},             \
      {GUI_ORD_GETFONTPFM, "GUIGETFONTPFM"}, {GUI_ORD_GETFONTSUBSTITUTIONS, "GUIGETFONTSUBSTITUTIONS"},       \
      {GUI_ORD_GETPHYSPAGESIZE, "GUIGETPHYSPAGESIZE"}, {GUI_ORD_GETPRINTERDATA, "GUIGETPRINTERDATA"},         \
      {GUI_ORD_GETPRINTERMODEL, "GUIGETPRINTERMODEL"}, {GUI_ORD_GETPRINTINGOFFSET, "GUIGETPRINTINGOFFSET"},   \
      {GUI_ORD_GETVALUE, "GUIGETVALUE"}, {GUI_ORD_MAXEXTENT, "GUIMAXEXTENT"},                                 \
      {GUI_ORD_MINEXTENT, "GUIMINEXTENT"}, {GUI_ORD_MODIFY, "GUIMODIFY"}, {GUI_ORD_PAPERNAMES, "GUIPAPERNAMES"}, \
      {GUI_ORD_PAPERSIZE, "GUIPAPERSIZE"}, {GUI_ORD_PAPERS, "GUIPAPERS"},                                     \
      {GUI_ORD_PRINTERDATA, "GUIPRINTERDATA"}, {GUI_ORD_SETPRINTERDATA, "GUISETPRINTERDATA"},                 \
      {GUI_ORD_TRUETYPE, "GUITRUETYPE"}, {GUI_ORD_ENDJOB, "GUIENDJOB"}, {GUI_ORD_STARTJOB, "GUISTARTJOB"},    \
      {GUI_ORD_STARTPAGE, "GUISTARTPAGE"}
