// The fax build's page table and the context help table.
#include "sheet.h"

// Title 8067 is the about tab's, which has no template of its own: it
// takes its device template, and only a host's sheet shows it.
const DIALOGPAGE Dialog_page[] = {
    {PAGE_PAPER, 8000, 3101, 0, ZRB_GUIPAPERDLGPROC, nullptr, nullptr},
    {PAGE_SENDER, 8011, 3150, 0, ZRB_GUISENDERDLGPROC, nullptr, nullptr},
    {PAGE_ADDRESS, 8019, 3201, 0, ZRB_GUIADDRESSDLGPROC, nullptr, nullptr},
    {PAGE_ABOUT, 8067, 0, 3501, ZRB_GUIABOUTTABDLGPROC, nullptr, nullptr},
    {0, 0, 0, 0, nullptr, nullptr, nullptr},
};

const DWORD Help_IDs[] = {
    3001, 101, 3109, 101,                                    // layout and summary
    3103, 102, 3104, 102,                                    // paper
    3105, 103, 3007, 103, 3008, 103, 3106, 103,              // orientation
    3107, 104, 3009, 104, 3010, 104, 3011, 104, 3012, 104,   // resolution
    3013, 104, 3014, 104, 3108, 104,
    3302, 200, 3303, 200, 3151, 200, 3305, 200, 3152, 200,   // sender
    3307, 200, 3153, 200, 3309, 200, 3154, 200, 3311, 200,
    3155, 200, 3313, 200, 3156, 200, 3315, 200, 3157, 200,
    3202, 301, 3203, 301,                                    // address book view
    3204, 303,                                               // address list
    3205, 304, 3207, 305, 3208, 306, 3209, 307, 3210, 308, 3211, 309,  // address buttons
    0, 0,
};
