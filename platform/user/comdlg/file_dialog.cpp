// The Open and Save As dialogs, built on the dialog layer's controls.
#include <cstring>
#include <string>
#include <vector>

#include "form.h"
#include "win/commdlg.h"
#include "win/files.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Asks for a file name to open or save and fills in the caller's OPENFILENAMEA. Run builds a
// FileDialog from the caller's filters and starting folder and runs the form; its procedure lists
// the matching files and puts a chosen one in the edit. On OK the name passes through WholeName,
// Accept and Store in that order: it is made a full path, checked against the flags, then copied
// out. A refused name keeps the dialog open, while a buffer that is too small ends it with an
// error.
struct Filter {
  std::string name, patterns;  // patterns: "*.txt;*.doc"
};

// Lives on the stack of Run while the dialog runs; ofn is the caller's. filter is an index from 0
// into filters, which has at least one entry.
struct FileDialog {
  OPENFILENAMEA* ofn;
  bool save;
  std::string folder;  // a Windows path without the final '\'
  std::vector<Filter> filters;
  size_t filter = 0;
};

std::vector<Filter> ReadFilters(LPCSTR list) {
  std::vector<Filter> out;
  // Pairs of terminated texts up to an empty one, at most 64 pairs.
  for (const char* p = list; p && *p && out.size() < 64;) {
    // For "Text", "*.txt" and the empty end, p moves on by 5, then by 6, and the loop stops at the
    // empty text.
    Filter f{p, ""};
    p += f.name.size() + 1;
    // A name without patterns ends the list and is dropped.
    if (!*p) break;
    f.patterns = p;
    p += f.patterns.size() + 1;
    out.push_back(f);
  }
  // Keeps the result from being empty, so that the index 0 is valid for callers without filters.
  if (out.empty()) out.push_back({"All Files", "*.*"});
  return out;
}

// The folder's files that match the chosen filter's patterns.
void ListFiles(HWND dialog, const FileDialog& d) {
  HWND list = GetDlgItem(dialog, lst1);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  std::string patterns = d.filters[d.filter].patterns;
  size_t start = 0;
  while (start <= patterns.size()) {
    // With "*.txt;*.doc" the first pass takes 0 to 5, the next starts at 6, finds no further
    // semicolon and is the last.
    size_t end = patterns.find(';', start);
    std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((d.folder + "\\" + pattern).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        // A file can match two patterns, such as "*.txt" and "a.*", so a name already listed is
        // not added again. Folders are left out.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(found.cFileName)) < 0)
          SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// The path must be of the kind asked for: a folder called "a.txt" does not count as the file.
bool Exists(const std::string& path, bool folder) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

// The name in the edit made whole: in the folder shown unless it names a
// drive or the root, with the default extension when it has none.
std::string WholeName(const FileDialog& d, std::string name) {
  // "C:\a" and "\a" stay as typed, while "sub\a" is placed under the folder shown.
  bool absolute = (name.size() > 1 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
  if (!absolute) name = d.folder + "\\" + name;
  size_t slash = name.find_last_of("\\/");
  // The dot is looked for in the last part alone, so with the default "txt" the name
  // "C:\my.docs\letter" still becomes "C:\my.docs\letter.txt".
  std::string last = name.substr(slash == std::string::npos ? 0 : slash + 1);
  if (d.ofn->lpstrDefExt && *d.ofn->lpstrDefExt && last.find('.') == std::string::npos)
    name += std::string(".") + d.ofn->lpstrDefExt;
  return name;
}

// False (the dialog stays) when a check refuses the name.
bool Accept(HWND dialog, FileDialog& d, const std::string& path) {
  DWORD flags = d.ofn->Flags;
  std::string folder = path.substr(0, path.find_last_of("\\/"));
  std::string caption = FormText(dialog);
  // A folder of two characters is a bare drive, as the "C:" left from "C:\a.txt", and is not
  // looked up. OFN_FILEMUSTEXIST brings the folder check with it.
  if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && folder.size() > 2 &&
      !Exists(folder, true)) {
    MessageBoxA(dialog, (path + "\nThe path does not exist.").c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  bool exists = Exists(path, false);
  if (!d.save && (flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBoxA(dialog, (path + "\nFile not found.").c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // MB_DEFBUTTON2 makes No the default, so a stray Enter does not replace the file. Closing the
  // box any other way than by Yes refuses as well.
  if (d.save && (flags & OFN_OVERWRITEPROMPT) && exists &&
      MessageBoxA(dialog, (path + " already exists.\nDo you want to replace it?").c_str(), caption.c_str(),
                  MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return false;
  return true;
}

// Copies the result into the caller's buffers; false when lpstrFile is too
// small (its first two bytes then hold the size it needs).
bool Store(FileDialog& d, const std::string& path) {
  OPENFILENAMEA* o = d.ofn;
  // The terminator counts: a path of 13 characters needs a buffer of 14.
  if (path.size() + 1 > o->nMaxFile) {
    CommonDialogError() = FNERR_BUFFERTOOSMALL;
    if (o->lpstrFile && o->nMaxFile >= 2) {
      // The size has to fit the 16 bits handed back, so larger needs are reported as 65535.
      WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(o->lpstrFile, &need, sizeof need);
    }
    return false;
  }
  std::memcpy(o->lpstrFile, path.c_str(), path.size() + 1);
  size_t slash = path.find_last_of("\\/");
  // For "C:\docs\a.txt" the name starts at 8 and the extension at 10. For "C:\docs\a", which has
  // no dot, the extension offset is 9, the place of the terminator.
  size_t offset = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find('.', offset);
  o->nFileOffset = static_cast<WORD>(offset);
  o->nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : dot + 1);
  if (o->lpstrFileTitle && o->nMaxFileTitle)
    lstrcpynA(o->lpstrFileTitle, path.c_str() + offset, static_cast<int>(o->nMaxFileTitle));
  // The caller counts filters from 1; Run makes the opposite change on the way in.
  o->nFilterIndex = static_cast<DWORD>(d.filter + 1);
  return true;
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    d = reinterpret_cast<FileDialog*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    for (const Filter& f : d->filters)
      SendDlgItemMessageA(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    // The combo box is not sorted, so its indexes are those of filters.
    SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, d->filter, 0);
    SetDlgItemTextA(dialog, stc1, d->folder.c_str());
    if (d->ofn->lpstrFile && d->ofn->nMaxFile) {
      // The length is bounded by nMaxFile, in case the caller's buffer has no terminator.
      std::string given(d->ofn->lpstrFile, strnlen(d->ofn->lpstrFile, d->ofn->nMaxFile));
      SetDlgItemTextA(dialog, edt1, given.c_str());
    }
    // Selecting an entry by message sends no CBN_SELCHANGE, so the first listing has to be asked
    // for here.
    ListFiles(dialog, *d);
    return TRUE;
  }
  if (!d || message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: {
      std::string name = FormText(GetDlgItem(dialog, edt1));
      if (name.empty()) return TRUE;
      std::string path = WholeName(*d, name);
      if (!Accept(dialog, *d, path)) return TRUE;
      // The -1 makes Run return FALSE; the reason has been left in CommonDialogError by Store.
      EndDialog(dialog, Store(*d, path) ? IDOK : -1);
      return TRUE;
    }
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case lst1:
      if (HIWORD(wParam) == LBN_SELCHANGE) {
        HWND list = GetDlgItem(dialog, lst1);
        LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
        // With no selection the length is LB_ERR, which is negative; it is raised to 0 before it
        // sizes the string. The extra byte below is for the terminator that LB_GETTEXT writes.
        LRESULT length = std::max<LRESULT>(SendMessageA(list, LB_GETTEXTLEN, at, 0), 0);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        if (at >= 0 && SendMessageA(list, LB_GETTEXT, at, reinterpret_cast<LPARAM>(text.data())) >= 0)
          SetDlgItemTextA(dialog, edt1, text.c_str());
      }
      return TRUE;
    case cmb1:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        LRESULT at = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
        if (at >= 0 && static_cast<size_t>(at) < d->filters.size()) d->filter = static_cast<size_t>(at);
        ListFiles(dialog, *d);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// Both dialogs share this form and differ in the default title and the text of the OK button.
// Labels precede their controls, so that their & letters lead to them.
DialogTemplate FormFor(const OPENFILENAMEA& o, bool save) {
  DialogTemplate t = FormTemplate(o.lpstrTitle ? o.lpstrTitle : save ? "Save As" : "Open", 260, 150);
  t.items = {
      FormItem("static", stc3, 6, 6, 60, 8, SS_LEFT, "File &name:"),
      FormItem("edit", edt1, 6, 16, 180, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, ""),
      FormItem("listbox", lst1, 6, 32, 180, 72, WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, ""),
      FormItem("static", stc2, 6, 108, 60, 8, SS_LEFT, "Files of &type:"),
      FormItem("combobox", cmb1, 6, 118, 180, 60, CBS_DROPDOWNLIST | WS_TABSTOP, ""),
      FormItem("static", stc1, 6, 136, 248, 8, SS_LEFT | SS_NOPREFIX, ""),
      FormItem("button", IDOK, 196, 16, 58, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, save ? "&Save" : "&Open"),
      FormItem("button", IDCANCEL, 196, 34, 58, 14, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"),
  };
  return t;
}

BOOL Run(LPOPENFILENAMEA o, bool save) {
  if (!FormCallAccepted(o ? o->lStructSize : 0, sizeof *o, o ? o->Flags : 0, OFN_ENABLEHOOK, OFN_ENABLETEMPLATE))
    return FALSE;
  FileDialog d{o, save, "", ReadFilters(o->lpstrFilter), 0};
  // An index of 2 picks filters[1]; 0 or one past the end keeps the first filter.
  if (o->nFilterIndex >= 1 && o->nFilterIndex <= d.filters.size()) d.filter = o->nFilterIndex - 1;
  if (o->lpstrInitialDir && *o->lpstrInitialDir) {
    d.folder = o->lpstrInitialDir;
  } else {
    char current[MAX_PATH] = "C:\\";
    GetCurrentDirectoryA(sizeof current, current);
    d.folder = current;
  }
  while (d.folder.size() > 3 && (d.folder.back() == '\\' || d.folder.back() == '/')) d.folder.pop_back();
  // Callers append "\" and a name, so a root kept as "C:\" would give a doubled separator.
  // "C:\docs\" has lost its final one in the loop above.
  if (d.folder.size() == 3 && d.folder.back() == '\\') d.folder.pop_back();  // "C:\" lists as "C:"
  return RunForm(FormFor(*o, save), o->hwndOwner, FileDialogProc, &d) == IDOK;
}

}  // namespace

// Returns a reference, so the same function sets and reads the value. It is kept per thread:
// CommDlgExtendedError has to be called on the thread that ran the dialog.
DWORD& CommonDialogError() {
  thread_local DWORD last = 0;
  return last;
}

}  // namespace mfp::user

extern "C" BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return mfp::user::Run(lpofn, false); }
extern "C" BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return mfp::user::Run(lpofn, true); }
extern "C" DWORD CommDlgExtendedError(void) { return mfp::user::CommonDialogError(); }
