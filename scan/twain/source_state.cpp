// The state of the data source.
#include "source_state.h"

// Every caller shares this one instance, built on the first call with the state closed and
// TWCC_SUCCESS as its condition code.
DataSource& Source() {
  static DataSource source;
  return source;
}

void SetCondition(TW_UINT16 code) { Source().status.ConditionCode = code; }

bool SourceIsOpen() { return Source().state >= kStateOpen && Source().state <= kStateTransferring; }

bool IsProtocolQuery(TW_UINT16 msg) {
  return msg == MSG_QUERYSUPPORT || msg == MSG_GETHELP || msg == MSG_GETLABEL || msg == MSG_GETLABELENUM ||
         msg == MSG_ENABLEDSUIONLY;
}
