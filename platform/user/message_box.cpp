// Message boxes (see win/user.h): an answer set beforehand is taken at once;
// else the box runs as a dialog (message_box_dialog.cpp). Each is logged.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>
#include <string>

#include "message_box_dialog.h"
#include "run_log.h"
#include "win/strings.h"
#include "win/user.h"

namespace mfp {
namespace {

// Answers MessageBoxA from a queue of prepared answers or, when that is empty, by running a
// dialog, and logs the outcome. The queue is shared by the whole process under one mutex.
// SetMessageBoxAnswers fills it; if that was not called before the first box, the environment
// does. A box takes at most one queued answer, and the mutex is released before the dialog runs,
// so other threads can open boxes meanwhile.
struct Answers {
  std::mutex mutex;
  std::deque<int> queued;
  bool environmentRead = false;
};

Answers& TheAnswers() {
  static Answers* a = new Answers;  // outlives every static destructor
  return *a;
}

struct ButtonName {
  const char* name;
  int id;
};
constexpr ButtonName kButtons[] = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"ABORT", IDABORT},
                                   {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}, {"YES", IDYES},
                                   {"NO", IDNO},       {"CLOSE", IDCLOSE},   {"HELP", IDHELP}};

const char* NameOf(int id) {
  for (const ButtonName& b : kButtons) {
    if (b.id == id) return b.name;
  }
  return "?";
}

// "NO, OK,7" -> IDNO, IDOK, 7. Unknown words are skipped.
std::deque<int> ParseAnswers(const char* text) {
  std::deque<int> out;
  std::string word;
  // Turns the collected word into an id: "idyes" becomes "IDYES", then "YES", then IDYES. Numbers
  // pass unchecked here, because MessageBoxA compares the answer with its own buttons.
  auto flush = [&] {
    if (word.empty()) return;
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(UpperCp1252(static_cast<BYTE>(c)));
    if (upper.rfind("ID", 0) == 0) upper = upper.substr(2);
    char* end;
    long n = strtol(upper.c_str(), &end, 10);
    // strtol also stops at the terminator of an empty string, so without the first test a bare
    // "ID" would be queued as 0.
    if (!upper.empty() && *end == '\0') {
      out.push_back(static_cast<int>(n));
    } else {
      for (const ButtonName& b : kButtons) {
        if (upper == b.name) out.push_back(b.id);
      }
    }
    word.clear();
  };
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == ',' || *p == ' ' || *p == '\t') {
      flush();
    } else {
      word += *p;
    }
  }
  // The last word has no separator after it to flush it.
  flush();
  return out;
}

// The buttons of a box type, in order; the default is one of them.
std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

}  // namespace

void SetMessageBoxAnswers(const char* answers) {
  Answers& a = TheAnswers();
  std::lock_guard<std::mutex> lock(a.mutex);
  a.queued = ParseAnswers(answers);
  // Holds for a null or empty text too: the queue is then empty and boxes run as dialogs.
  a.environmentRead = true;  // the call replaces what the environment said
}

}  // namespace mfp

extern "C" int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  std::vector<int> buttons = mfp::ButtonsOf(uType);
  // MB_YESNO with MB_DEFBUTTON2 (0x100) gives index 1, IDNO; with MB_DEFBUTTON3 it gives 2, past
  // the end, so the first button is taken.
  size_t defaultIndex = (uType & MB_DEFMASK) >> 8;
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  int answer = buttons[defaultIndex];
  int asked = 0;
  bool queued = false;
  {
    mfp::Answers& a = mfp::TheAnswers();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.environmentRead) {
      a.queued = mfp::ParseAnswers(getenv("MFP_MESSAGEBOX_ANSWERS"));
      a.environmentRead = true;
    }
    if (!a.queued.empty()) {
      asked = a.queued.front();
      a.queued.pop_front();
      queued = true;
    }
  }
  if (queued) {
    // A queued answer that is no button of this box is still used up, and the default button
    // answers instead.
    for (int b : buttons) {
      if (b == asked) answer = asked;
    }
  } else {
    if (hWnd && !IsWindow(hWnd)) hWnd = nullptr;
    answer = mfp::user::RunMessageBoxDialog(hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error", uType,
                                            buttons, defaultIndex);
  }
  char type[16];
  snprintf(type, sizeof(type), "0x%08X", uType);
  mfp::user::AppendRunLog("messagebox.log", "MessageBox caption=\"" +
                                                mfp::user::LogText(lpCaption ? lpCaption : "Error") + "\" text=\"" +
                                                mfp::user::LogText(lpText) + "\" type=" + type +
                                                " answer=ID" + mfp::NameOf(answer));
  return answer;
}

extern "C" BOOL MessageBeep(UINT) { return TRUE; }
