// The sheet's state: read from the registry and the address book when the
// sheet opens, saved once both shown pages have accepted.
#include <algorithm>
#include <cstring>
#include <string>

#include "faxrec/store.h"
#include "sheet_state.h"
#include "win/files.h"
#include "win/images.h"
#include "win/windowsx.h"

namespace rcpt {
namespace {

std::string FaxKey(const RECEIVERSHEETINFO* state) {
  char key[64];
  wsprintfA(key, FAX_KEY_FORMAT, state->prefix);
  return key;
}

template <class Record>
Record ReadValue(const std::string& key, const char* name) {
  Record r{};
  if (void* block = GetRegistryBINARY(HKEY_CURRENT_USER, key.c_str(), name, sizeof r)) {
    std::memcpy(&r, block, sizeof r);
    GlobalFreePtr(block);
  }
  return r;
}

template <class Record>
std::vector<Record> ReadRecords(const std::string& path, int claimed, int limit) {
  LPVOID block = nullptr;
  const int n = ReadRecordFile(path.c_str(), sizeof(Record), claimed, limit, &block);
  std::vector<Record> out(static_cast<size_t>(n));
  if (n > 0) std::memcpy(out.data(), block, sizeof(Record) * static_cast<size_t>(n));
  if (block) GlobalFreePtr(block);
  return out;
}

// Text fields that a stored record may hold without their zero end within
// their field.
void TerminateCover(FAXCOVERPAGEINFO& c) {
  c.tcCOVERPAGEIMAGEPATH[sizeof c.tcCOVERPAGEIMAGEPATH - 1] = '\0';
  c.tcCOVERPAGE_SUBJECT[sizeof c.tcCOVERPAGE_SUBJECT - 1] = '\0';
}

}  // namespace

void SetDefaultPaper(FAXCOVERPAGEINFO* cover) {
  cover->sOrientation = 1;
  cover->sTargetWidth = 2159;
  cover->sTargetLength = 2794;
}

void LoadReceiverState(RECEIVERSHEETINFO* state) {
  // The delivered names give the prefix "FAX" by no rule that could be
  // derived from them, so it is fixed.
  std::strcpy(state->prefix, FAX_PREFIX);
  const std::string key = FaxKey(state);

  state->cover = ReadValue<FAXCOVERPAGEINFO>(key, FAX_VALUE_COVERPAGEPOUT);
  FAXCOVERPAGEINFO ui = ReadValue<FAXCOVERPAGEINFO>(key, FAX_VALUE_COVERPAGEUI);
  state->cover.SenderInfo = ui.SenderInfo;
  // A stored size of 0 either way would leave a paper of no size: Letter.
  if (ui.sTargetWidth <= 0 || ui.sTargetLength <= 0) SetDefaultPaper(&ui);
  state->cover.sTargetWidth = std::min(ui.sTargetWidth, ui.sTargetLength);
  state->cover.sTargetLength = std::max(ui.sTargetWidth, ui.sTargetLength);
  if (state->cover.sCOVERPAGEIMAGEZOOM == 0) {
    state->cover.sCOVERPAGEIMAGEZOOM = 100;
    state->cover.sCOVERPAGEIMAGEX = 50;
    state->cover.sCOVERPAGEIMAGEY = 50;
  }
  TerminateCover(state->cover);

  state->counters = ReadValue<COUNTINFO>(key, FAX_VALUE_COUNTINFO);
  const DRIVERSETUP setup = ReadValue<DRIVERSETUP>(key, FAX_VALUE_DRIVERPATH);
  std::string directory = FIELD(setup, DriverPath);
  if (directory.empty()) {  // no job start said where: the system directory
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system - 1);
    directory = std::string(system) + "\\";
  }
  directory.resize(std::min(directory.size(), sizeof state->directory - 1));
  std::memcpy(state->directory, directory.c_str(), directory.size() + 1);

  const std::string users = directory + state->prefix + "USER.DAT";
  const std::string groups = directory + state->prefix + "GROUP.DAT";
  DestinationLists& lists = state->lists;
  lists.available = ReadRecords<USERINFO>(users, state->counters.TotalMember, FAX_MAX_PERSONS);
  lists.all = lists.available;
  lists.availableGroups = ReadRecords<GROUPINFO>(groups, state->counters.TotalGroup, FAX_MAX_GROUPS);

  state->hand = LoadCursorA(nullptr, IDC_HAND);
  state->arrow = LoadCursorA(nullptr, IDC_ARROW);
}

bool SaveReceiverState(RECEIVERSHEETINFO* state, int pageIndex) {
  state->pendingApply[pageIndex] = FALSE;
  if (state->pendingApply[1 - pageIndex] || state->saved) return true;
  const std::vector<USERINFO> destinations = BuildReceiverList(state->lists);
  const std::string path = std::string(state->directory) + FAX_FILE_DESTINATIONS;
  // The list goes first and whole: a count is only ever written beside the
  // very destinations it counts.
  if (!WriteRecordFile(path.c_str(), destinations.data(), sizeof(USERINFO), static_cast<int>(destinations.size()))) {
    const std::string text = "The destinations could not be written to " + path + "; the fax is not sent.";
    MessageBoxA(state->pages[pageIndex], text.c_str(), SheetString(state, 8068).c_str(), MB_OK | MB_ICONSTOP);
    return false;
  }
  state->saved = true;
  state->counters.TotalMember = static_cast<SHORT>(destinations.size());
  const std::string key = FaxKey(state);
  SetRegistryBINARY(HKEY_CURRENT_USER, key.c_str(), FAX_VALUE_COVERPAGEPOUT, &state->cover, sizeof state->cover);
  SetRegistryBINARY(HKEY_CURRENT_USER, key.c_str(), FAX_VALUE_COUNTPOUT, &state->counters, sizeof state->counters);
  return true;
}

}  // namespace rcpt
