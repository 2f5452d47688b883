// Making a dialog from its template: the dialog window, its items in
// template order (which is the tab order), WM_INITDIALOG and the first
// focus. A template the dialog cannot be made from is refused whole.
#include <cstdio>

#include "../window_table.h"
#include "dialog_info.h"
#include "template.h"
#include "win/errors.h"
#include "win/images.h"
#include "win/resource.h"

namespace mfp::user {
namespace {

// Turns a dialog template into a window with its items. The bytes are parsed and checked before
// any window exists; CreateDialogFromRecord then makes the dialog, ties a DialogInfo to it as a
// window property, sets the dialog procedure, makes the items and sends WM_INITDIALOG. That order
// matters: the items are scaled by the record's base units, and WM_INITDIALOG has to find both the
// procedure and the items in place. Once attached, the record belongs to the window and is deleted
// through DropInfo.
constexpr const char* kInfoProperty = "mfp.dialog";
constexpr size_t kIndirectMost = 0x10000;  // an in-memory template is read at most this far

// Kept per thread, so dialogs refused on two threads do not overwrite each other's text.
thread_local std::string lastError;

// Scales the edges, not the width, so items that touch in dialog units also touch in pixels. With
// baseX 6, x 3 and cx 3 give left 5 (from 4.5) and right 9, a width of 4; scaling cx alone would
// give 5 and overlap a neighbour that starts at 9.
RECT PixelRect(const DialogInfo& info, int x, int y, int cx, int cy) {
  return RECT{ScaleRounded(x, info.baseX, 4), ScaleRounded(y, info.baseY, 8), ScaleRounded(x + cx, info.baseX, 4),
              ScaleRounded(y + cy, info.baseY, 8)};
}

// The dialog window itself, placed in its owner's client area (a child
// dialog in its parent's), or centred on the screen with DS_CENTER.
HWND MakeDialogWindow(const DialogTemplate& t, const DialogInfo& info, HINSTANCE instance, HWND owner) {
  // The dialog is made hidden so that it does not appear before its items exist and WM_INITDIALOG
  // is answered; CreateDialogFromRecord shows it later, going by the template's style.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = 0;
  if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (t.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  RECT r = PixelRect(info, t.x, t.y, t.cx, t.cy);
  RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
  // The template's size is that of the client area, and this grows it outward from (0, 0). The
  // left and top come out zero or negative, so adding them below keeps the client corner on the
  // template's point: r.left 50 with a border of 3 places the window at 47.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  POINT at{r.left + frame.left, r.top + frame.top};
  if (t.style & DS_CENTER) {
    at = POINT{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
  } else if (owner && !(style & WS_CHILD) && !(t.style & DS_ABSALIGN)) {
    // A window that is not a child is placed in screen coordinates, so the owner's client origin
    // is added. A child stays relative to its parent, and DS_ABSALIGN marks coordinates that are
    // already the screen's.
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    at.x += origin.x;
    at.y += origin.y;
  }
  LPCSTR cls = t.className.empty() ? WC_DIALOG : t.className.c_str();
  return CreateWindowExA(exStyle, cls, t.caption.c_str(), style, at.x, at.y, width, height, owner, nullptr, instance,
                         nullptr);
}

// The items; false with the error when one cannot be made.
bool MakeItems(HWND dialog, const DialogTemplate& t, const DialogInfo& info, HINSTANCE instance,
               std::string* error) {
  for (size_t i = 0; i < t.items.size(); ++i) {
    const DialogItemTemplate& item = t.items[i];
    RECT r = PixelRect(info, item.x, item.y, item.cx, item.cy);
    // Widened as it stands, -1 would set every bit of the pointer; 0xFFFF keeps the id within the
    // 16 bits WM_COMMAND carries.
    HMENU id = reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id == -1 ? 0xFFFF : item.id));
    // WS_CHILD is forced and WS_POPUP removed whatever the template says, because CreateWindowExA
    // takes the menu argument as an id only for a child window.
    HWND h = CreateWindowExA(WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                             (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             dialog, id, instance, nullptr);
    if (h) continue;
    bool unknownClass = GetLastError() == ERROR_CANNOT_FIND_WND_CLASS;
    // DS_NOFAILCREATE lets the dialog go on without a control that refused to be made, but an
    // unknown class still fails the whole dialog.
    if (!unknownClass && (t.style & DS_NOFAILCREATE)) continue;
    *error = ItemName(i, item) + (unknownClass ? ": class \"" + item.className + "\" is not known"
                                               : ": the control refused to be made");
    return false;
  }
  return true;
}

// The first item that takes the focus by tab.
HWND FirstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

void RegisterDialogClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProcA;
  // These extra bytes hold the DWLP_ slots, where DefDlgProcA finds the dialog procedure and its
  // message result.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = WC_DIALOG;
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCE(32512));  // IDC_ARROW
  RegisterPlatformClass(wc, true);
}
// The variable exists for its initializer, which hands over the registrar during static
// initialization.
const bool registered = AddPlatformClassRegistrar(RegisterDialogClass);

}  // namespace

DialogInfo* InfoOf(HWND dialog) { return static_cast<DialogInfo*>(GetPropA(dialog, kInfoProperty)); }
void AttachInfo(HWND dialog, DialogInfo* info) { SetPropA(dialog, kInfoProperty, info); }
// Removing the property yields the pointer and unhooks it at once, so InfoOf cannot return a
// deleted record afterwards, and a second call merely deletes null.
void DropInfo(HWND dialog) { delete static_cast<DialogInfo*>(RemovePropA(dialog, kInfoProperty)); }

void SetDialogError(const std::string& text) {
  lastError = text;
  std::fprintf(stderr, "%s\n", text.c_str());
}
void ClearDialogError() { lastError.clear(); }

HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal) {
  ClearDialogError();
  DialogTemplate t;
  std::string error;
  if (!ParseDialogTemplate(data, size, &t, &error)) {
    SetDialogError("dialog template: " + error);
    // Set after the error text, since writing to stderr could change the last error.
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  if (!CheckDialogItems(t, &error)) {
    SetDialogError("dialog \"" + t.caption + "\": " + error);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return CreateDialogFromRecord(instance, t, owner, proc, param, modal);
}

HWND CreateDialogFromRecord(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                            bool modal) {
  std::string error;
  auto* info = new DialogInfo;
  info->modal = modal;
  BaseUnitsFor(t.pointSize, (t.style & DS_SETFONT) != 0, info->baseX, info->baseY);
  // The last default push button in the template wins; with none, defaultId keeps its initial
  // IDOK.
  for (const DialogItemTemplate& item : t.items)
    if (item.className == "button" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) info->defaultId = item.id;
  HWND dialog = MakeDialogWindow(t, *info, instance, owner);
  if (!dialog) {
    // Not attached to a window yet, so the record must be deleted by hand here.
    delete info;
    SetDialogError("dialog \"" + t.caption + "\": the window could not be made");
    return nullptr;
  }
  AttachInfo(dialog, info);
  // Set only now, so the procedure is not called for the messages sent while the dialog window was
  // being created.
  SetDialogProcedure(dialog, reinterpret_cast<LONG_PTR>(proc));
  if (!MakeItems(dialog, t, *info, instance, &error)) {
    // Takes the items already made down with the dialog. The record goes at WM_NCDESTROY, so
    // deleting info here as well would free it twice.
    DestroyWindow(dialog);
    SetDialogError("dialog \"" + t.caption + "\": " + error);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HWND first = FirstTabItem(dialog);
  // A nonzero answer asks for the default focus; zero means the procedure placed it itself. The
  // procedure may also have destroyed the item, hence the IsWindow test.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first && IsWindow(first)) {
    SetFocus(first);
    if (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(first, EM_SETSEL, 0, -1);
  }
  if (!IsWindow(dialog)) return nullptr;  // its procedure destroyed it
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// A dialog template of a module's resources, with its size.
bool FindDialogTemplate(HINSTANCE instance, LPCSTR name, const void** data, size_t* size) {
  HMODULE module = reinterpret_cast<HMODULE>(instance);
  HRSRC found = FindResourceA(module, name, RT_DIALOG);
  if (!found) return false;
  *data = LockResource(LoadResource(module, found));
  *size = SizeofResource(module, found);
  return *data != nullptr;
}

}  // namespace mfp::user

std::string mfp::LastDialogError() { return mfp::user::lastError; }

// Runs the same two checks as creation without making a window; the items are checked only if the
// parse succeeded.
bool mfp::CheckDialogTemplate(const void* data, size_t size, std::string* error) {
  mfp::user::DialogTemplate t;
  return mfp::user::ParseDialogTemplate(data, size, &t, error) && mfp::user::CheckDialogItems(t, error);
}

using namespace mfp::user;

extern "C" HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCVOID lpTemplate, HWND hWndParent,
                                           DLGPROC lpDialogFunc, LPARAM lParamInit) {
  return CreateDialogFromTemplate(hInstance, lpTemplate, kIndirectMost, hWndParent, lpDialogFunc, lParamInit, false);
}

extern "C" HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                   DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  const void* data;
  size_t size;
  if (!FindDialogTemplate(hInstance, lpTemplateName, &data, &size)) return nullptr;
  HWND dialog = CreateDialogFromTemplate(hInstance, data, size, hWndParent, lpDialogFunc, dwInitParam, false);
  // Reached after WM_INITDIALOG has been answered, so templateId is still 0 while that message
  // runs. A template named by text keeps 0.
  if (dialog) InfoOf(dialog)->templateId = ResourceNumber(lpTemplateName);
  return dialog;
}
