// What the Colour page (templates 1060 and 8003) and its two dialogs know
// of the model without windows: colour correction (templates 1063 and
// 1064: the colour options of the chosen correction per object class,
// editable for the user-defined one) and more colour (template 1062,
// image-language models: the colour format handed to the output module, a
// colour profile file and a halftone screen file). The page and dialogs
// themselves run on the printer sheet (sheet/pages/).
#pragma once

#include "ui16/devmode.h"
#include "ui16/watermark_record.h"
#include "ui16/xpi.h"

#define IDD_COLOUR_PAGE 1060
#define IDD_COLOUR_PAGE_IMAGE 8003
#define IDD_MORE_COLOUR 1062
#define IDD_COLOUR_CORRECTION 1063
#define IDD_COLOUR_CORRECTION_FOUR 1064

// Colour-correction keys of the model's rows.
#define CORRECTION_NONE 1
#define CORRECTION_ICC 2
#define CORRECTION_USER 4
#define CORRECTION_PRESET 8

// The four object classes.
#define COLOUR_CLASS_TEXT 1
#define COLOUR_CLASS_IMAGE 2
#define COLOUR_CLASS_GRAPHICS 3
#define COLOUR_CLASS_GENERAL 4

// Whether the model has a general colour-option class (the four-object flag).
bool HasFourObjects(const PRNINFO* info);
// The colour formats the more-colour dialog offers for colour mode `mode`.
DWORD OfferedColourFormats(const PRNINFO* info, DWORD colorMode);
// A watermark whose files the maker rendered follows the colour choice: the
// list record whose monochrome or colour file the settings name gives the
// file that fits (colour for colour printing on a model of another language
// than the image language, else monochrome). A name that does not fit
// wcWMOverlayName is refused (the settings keep theirs); false then, or when
// no record matches.
bool FollowRenderedWatermark(QLDEVMODE* r, const PRNINFO* info, const watermark* list, int count);
// Selects resolution row `index` in the record (sResolution, ulResolution,
// dmPrintQuality, dmYResolution) and rescales what is counted in dots.
// False (nothing changed) when the model has no such row.
bool SelectResolution(QLDEVMODE* r, const PRNINFO* info, int index);
