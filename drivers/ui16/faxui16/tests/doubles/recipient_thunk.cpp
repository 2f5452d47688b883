// Stand-in for the recipient thunk rcptthunk16 in the job tests: its
// GETRECIVERINFO16 (ordinal 3) plays the destinations sheet as the test's
// plan says. On OK it writes what the sheet writes: "CoverPagePout",
// "CountPout" and the recipients file in the folder "DriverPath" names.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "double_plan.h"
#include "faxrec/records.h"
#include "faxrec/store.h"
#include "win/module.h"
#include "win/windowsx.h"

namespace {

std::string DriverFolder() {
  auto* setup = static_cast<DRIVERSETUP*>(
      GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_DRIVERPATH, sizeof(DRIVERSETUP)));
  std::string folder(setup->DriverPath, strnlen(setup->DriverPath, sizeof setup->DriverPath));
  GlobalFreePtr(setup);
  return folder;
}

// A number of the plan with its "\r" and "\n" made the bytes they stand for.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
      out += text[++i] == 'r' ? '\r' : '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

extern "C" LONG GETRECIVERINFO16(void) {
  const jobdouble::Plan plan = jobdouble::ReadPlan();
  const std::vector<std::string> numbers = plan.All("fax");
  jobdouble::Log(plan, "sheet " + std::to_string(numbers.size()));
  if (plan.Get("result") == "cancel") return 2;

  auto* cover = static_cast<FAXCOVERPAGEINFO*>(
      GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, sizeof(FAXCOVERPAGEINFO)));
  cover->sCOVERPAGESTYLE = SHORT(atoi(plan.Get("cover", "0").c_str()));
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, cover, sizeof(FAXCOVERPAGEINFO));
  GlobalFreePtr(cover);

  COUNTINFO count{};
  count.TotalMember = SHORT(atoi(plan.Get("claimed", std::to_string(numbers.size())).c_str()));
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, &count, sizeof count);

  const size_t records = size_t(atoi(plan.Get("records", std::to_string(numbers.size())).c_str()));
  std::vector<USERINFO> users(records);
  for (size_t i = 0; i < records && i < numbers.size(); ++i) {
    std::strncpy(users[i].Fax, Unescaped(numbers[i]).c_str(), sizeof users[i].Fax);
    std::strncpy(users[i].UserName, ("Person " + std::to_string(i)).c_str(), sizeof users[i].UserName);
  }
  WriteRecordFile((DriverFolder() + FAX_FILE_DESTINATIONS).c_str(), users.data(), sizeof(USERINFO), int(records));
  return 1;
}

MFP_EXPORT_ORDINALS({3, "GETRECIVERINFO16"});
