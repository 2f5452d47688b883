// The fax job start: where the fax printer is, the destinations sheet, the
// destinations into the job data, and the cover page.
#include "job_fax.h"

#include <cstring>
#include <string>
#include <vector>

#include "fax_choice.h"

#include "faxrec/records.h"
#include "faxrec/store.h"
#include "ui16/fax_number.h"
#include "ui16/job.h"
#include "ui16/ocm_job_data.h"
#include "ui16/pjl_text.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/module.h"
#include "win/process.h"
#include "win/thread.h"
#include "win/user.h"
#include "win/windowsx.h"

namespace {

const int kRecipientThunkOrdinal = 3;
typedef LONG (*GetReciverInfo16Proc)(void);

// Runs the destinations and cover-sheet property sheet through the
// recipient thunk; it returns when the user closed the sheet. The choice
// comes back through the registry and the recipients file.
void RunDestinationsSheet() {
  HMODULE thunk = LoadLibrary("rcptthunk16.DLL");
  if (thunk == nullptr) {
    Tracef(0, "ERROR: LoadLibrary(rcptthunk16) failed\n");
    return;
  }
  FARPROC proc = GetProcAddress(thunk, MAKEINTRESOURCE(kRecipientThunkOrdinal));
  if (proc == nullptr) proc = GetProcAddress(thunk, "GETRECIVERINFO16");
  if (proc == nullptr) {
    Tracef(0, "ERROR: GETRECIVERINFO16 not found\n");
  } else {
    const LONG result = reinterpret_cast<GetReciverInfo16Proc>(proc)();
    Tracef(1, "   GETRECIVERINFO16: %ld\n", result);
  }
  FreeLibrary(thunk);
}

// Why a destination's number cannot be dialled as given, or null.
const char* UndialableReason(const USERINFO& user) {
  const size_t n = strnlen(user.Fax, sizeof user.Fax);
  if (n == 0) return "it has no fax number";
  if (n >= sizeof(ui16::OCMUserInfo::Fax)) return "its fax number is longer than 63 characters";
  for (size_t i = 0; i < n; ++i)
    if (!ui16::IsFaxDialCharacter(user.Fax[i]))
      return "its fax number holds characters that cannot be dialled (only digits, blanks and - + * # , ( ) P)";
  return nullptr;
}

// Tells the user, and the trace, which destination refused the job.
void RefuseDestination(const USERINFO& user, int index, const char* why) {
  const std::string name = PjlSafeText(user.UserName, sizeof user.UserName, sizeof user.UserName);
  const std::string destination = "\"" + name + "\" (destination " + std::to_string(index + 1) + ")";
  Tracef(2, "ERROR: fax to %s refused: %s\n", destination.c_str(), why);
  const std::string text = "The fax to " + destination + " is not sent: " + why + ".";
  MessageBoxA(nullptr, text.c_str(), "Fax", MB_OK | MB_ICONSTOP);
}

// The destinations' fax numbers into the job data, each exactly as given.
// A number that cannot be dialled as given, or a list longer than a job
// holds, refuses the whole job (-1).
int CopyDestinations(const std::vector<USERINFO>& users, ui16::ocm_data* data) {
  int count = 0;
  for (size_t i = 0; i < users.size(); ++i) {
    if (i == ui16::kOcmDataMaxDestinations) {
      RefuseDestination(users[i], int(i), "a fax job holds 50 destinations");
      return -1;
    }
    if (const char* why = UndialableReason(users[i])) {
      RefuseDestination(users[i], int(i), why);
      return -1;
    }
    std::memcpy(data->ReceiveInfo[count++].Fax, users[i].Fax, strnlen(users[i].Fax, sizeof users[i].Fax));
  }
  return count;
}

// No cover page for this job: the cover watermark and the front cover of
// the settings go.
void DropCoverPage(QLDEVMODE* record, PRINTJOB* job) {
  DDIGUIINFO& g = record->gui;
  g.wcWMString[0] = '\0';
  g.sWMCharSet = 0;
  g.ulWMType = 0;
  g.ptlWMPosition.x = 0;
  g.ptlWMPosition.y = 0;
  g.sWMOnePage = 0;
  g.sFrontCover = 0;
  g.sFrontPaperSize = -1;
  job->sFrontCover = 0;
}

}  // namespace

bool WaitForShell(LPCSTR program, LPCSTR markerPath, DWORD timeoutMs) {
  TraceEnter("WaitForShell");
  STARTUPINFO start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  std::string commandLine = program;
  bool done = false;
  if (!CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
    Tracef(2, "ERROR: CreateProcess(%s) failed.  error=%d\n", program, GetLastError());
  } else {
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
      // Stopped, so that it cannot print its page into a job that has gone on
      // without it.
      Tracef(1, "ERROR: %s did not end in time\n", program);
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
    } else {
      WIN32_FIND_DATA found{};
      HANDLE search = FindFirstFile(markerPath, &found);
      if (search != INVALID_HANDLE_VALUE) {
        done = found.nFileSizeLow != 0 || found.nFileSizeHigh != 0;
        FindClose(search);
      }
      if (!done) Tracef(2, "ERROR: %s wrote no %s\n", program, markerPath);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  TraceLeave("WaitForShell");
  return done;
}

int StartFaxJob(LPCSTR device, QLDEVMODE* record, const DEVMODE* dm, const PRNINFO* info, PRINTJOB* job,
                ui16::ocm_data* data) {
  // The system directory with its trailing backslash, which the
  // destinations sheet and the cover-page program take from "DriverPath".
  char system[512] = {};
  GetSystemDirectory(system, sizeof system - 1);
  std::string folder = std::string(system) + "\\";
  DRIVERSETUP setup{};
  if (folder.size() >= sizeof setup.DriverPath) {
    Tracef(1, "ERROR: system directory too long: %s\n", system);
    return JOB_FAILED;
  }
  std::strncpy(setup.DriverName, device, CCHDEVICENAME);
  std::memcpy(setup.DriverPath, folder.c_str(), folder.size());
  if (!SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_DRIVERPATH, &setup, sizeof setup))
    Tracef(0, "ERROR: DriverPath not written\n");

  auto* cover = static_cast<FAXCOVERPAGEINFO*>(
      GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, sizeof(FAXCOVERPAGEINFO)));
  if (cover == nullptr) return JOB_FAILED;
  cover->sOrientation = dm->dmOrientation;
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, cover, sizeof(FAXCOVERPAGEINFO));
  GlobalFreePtr(cover);

  FaxChoice choice;
  if (ReusableFaxChoice(&choice)) {
    // The same program's document goes on: its last choice, as it made it
    // (not what another program's sheet may have left since).
    Tracef(0, "   Reusing the destinations of the previous fax job\n");
    choice.cover.sOrientation = dm->dmOrientation;
    RestoreFaxChoice(folder, choice);
  } else {
    ClearRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, sizeof(COUNTINFO));
    RunDestinationsSheet();
    if (!ReadFaxChoice(folder, choice)) return JOB_FAILED;
  }
  if (choice.count.TotalMember < 1) {
    Tracef(0, "   No destination chosen\n");
    return JOB_NO_RECIPIENT;
  }

  devmode2ocmdata(device, record, data, info);
  const int destinations = CopyDestinations(choice.destinations, data);
  if (destinations < 0) return JOB_FAILED;
  if (destinations == 0) {
    Tracef(0, "ERROR: no usable destination\n");
    return JOB_NO_RECIPIENT;
  }
  KeepFaxChoice(choice);
  data->ReceiveInfoCount = uint16_t(destinations);
  data->DocumentCopies = uint16_t(dm->dmCollate == 1 && dm->dmCopies > 1 ? dm->dmCopies : 1);

  if (choice.cover.sCOVERPAGESTYLE > 0) {
    const std::string marker = folder + FAX_FILE_COVERMARKER;
    DeleteFile(marker.c_str());
    if (!WaitForShell(FAX_FILE_COVERPROGRAM, marker.c_str(), COVER_PAGE_WAIT_MS)) {
      // The job goes without the cover page rather than with a missing file.
      Tracef(0, "ERROR: no cover page; the job goes without it\n");
      DropCoverPage(record, job);
    } else if (marker.size() < sizeof job->tcCoverPageFile) {
      std::memcpy(job->tcCoverPageFile, marker.c_str(), marker.size() + 1);
    }
  } else {
    DropCoverPage(record, job);
  }
  return JOB_STARTED;
}
