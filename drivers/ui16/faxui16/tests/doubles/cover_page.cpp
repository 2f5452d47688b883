// Stand-in for the cover-page program in the job tests: reads what the
// real program reads ("DriverPath", "CountPout"), notes it in the plan's
// log and leaves the marker file as the plan says, as the real program's
// print job does.
#include <cstring>
#include <string>

#include "double_plan.h"
#include "faxrec/records.h"
#include "faxrec/store.h"
#include "win/files.h"
#include "win/process.h"
#include "win/system.h"
#include "win/windowsx.h"

int main(int argc, char** argv) {
  const jobdouble::Plan plan = jobdouble::ReadPlan();
  auto* setup = static_cast<DRIVERSETUP*>(
      GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_DRIVERPATH, sizeof(DRIVERSETUP)));
  auto* count = static_cast<COUNTINFO*>(
      GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, sizeof(COUNTINFO)));
  const std::string printer(setup->DriverName, strnlen(setup->DriverName, sizeof setup->DriverName));
  const std::string folder(setup->DriverPath, strnlen(setup->DriverPath, sizeof setup->DriverPath));
  jobdouble::Log(plan, "cover " + printer + " " + std::to_string(count->TotalMember) + " args " +
                           std::to_string(argc - 1) + " " + GetCommandLine());
  GlobalFreePtr(setup);
  GlobalFreePtr(count);

  const std::string marker = plan.Get("marker", "yes");
  if (marker == "no") return 0;
  if (marker == "hang") {
    jobdouble::Log(plan, "hang " + std::to_string(GetCurrentProcessId()));
    Sleep(INFINITE);
  }
  HANDLE file = CreateFile((folder + FAX_FILE_COVERMARKER).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const char page[] = "cover page of the job";
  DWORD written = 0;
  if (marker != "empty") WriteFile(file, page, sizeof page - 1, &written, nullptr);
  CloseHandle(file);
  return 0;
}
