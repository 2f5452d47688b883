// The process-wide state of the data source: its TWAIN state, the
// condition code DAT_STATUS reports, and the two identities.
#pragma once

#include "twain_types.h"
#include "win/types.h"

// Source states (TWAIN states 3 to 7).
constexpr int kStateClosed = 300;   // loaded, not open
constexpr int kStateOpen = 400;
constexpr int kStateEnabled = 500;  // dialogs up
constexpr int kStateReady = 600;    // transfer ready
constexpr int kStateTransferring = 700;

struct DataSource {
  int state = kStateClosed;
  TW_STATUS status = {TWCC_SUCCESS, 0};  // DAT_STATUS copies both words
  TW_IDENTITY identity = {};             // the source's own
  TW_IDENTITY application = {};          // Id 0: no application recorded
  bool ownApplication = false;           // opened by the device's own program
  HWND owner = nullptr;                  // hParent of the last MSG_ENABLEDS
};

DataSource& Source();

// Sets the condition code the next DAT_STATUS reports.
void SetCondition(TW_UINT16 code);

// Whether the state lies in 400..700 (open or further).
bool SourceIsOpen();

// One call as DS_Entry received it; every handler takes it whole.
struct TripletCall {
  pTW_IDENTITY origin;
  TW_UINT32 dg;
  TW_UINT16 dat;
  TW_UINT16 msg;
  TW_MEMREF data;
};

// Messages with which newer applications explore what a source supports;
// they are refused with TWCC_BADPROTOCOL but without a box.
bool IsProtocolQuery(TW_UINT16 msg);
