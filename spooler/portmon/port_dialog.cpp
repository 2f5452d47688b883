// Dialog 200, Add New Port / Configure Port. Its OK checks every field by
// the rules of the stored entry (port_entry.h) and keeps the dialog open,
// with a message box naming what was refused, until they hold. Nothing is
// created on disk to test a name.
#include <cstdio>
#include <string>

#include "port_dialogs.h"
#include "port_entry.h"
#include "win/module.h"
#include "win/strings.h"

namespace tcpmon {
namespace {

struct PortDialog {
  PortDialogMode mode;
  TCPMON_PORT_DATA* data;
  bool autoName = true;  // the port name follows the address until edited
  bool ready = false;    // set once the fields are filled
};

PortDialog* StateOf(HWND dialog) { return reinterpret_cast<PortDialog*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

std::string ItemText(HWND dialog, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string AutomaticName(HWND dialog) { return "IP_" + ItemText(dialog, kIdAddress); }

// RAW or LPR, and the groups that go with it.
void ChooseProtocol(HWND dialog, bool lpr) {
  CheckRadioButton(dialog, kIdRaw, kIdLpr, lpr ? kIdLpr : kIdRaw);
  for (int id : {kIdPortNumber, kIdPortNumberLabel}) EnableWindow(GetDlgItem(dialog, id), !lpr);
  for (int id : {kIdQueue, kIdQueueLabel, kIdByteCounting}) EnableWindow(GetDlgItem(dialog, id), lpr);
}

void Fill(HWND dialog, const PortDialog& d) {
  const TCPMON_PORT_DATA& data = *d.data;
  for (int id : {kIdPortName, kIdAddress, kIdPortNumber, kIdQueue})
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, MAX_PATH - 1, 0);
  if (d.mode == PortDialogMode::kConfigure) {
    SetWindowTextA(dialog, "Configure Port");
    SetDlgItemTextA(dialog, kIdPortNameLabel, "Port Name");
    SetDlgItemTextA(dialog, kIdPortName, data.szPortName);
    EnableWindow(GetDlgItem(dialog, kIdPortName), FALSE);
    SetDlgItemTextA(dialog, kIdAddress, data.szAddress);
    SetDlgItemTextA(dialog, kIdQueue, data.szQueue);
  }
  SetDlgItemInt(dialog, kIdPortNumber, d.mode == PortDialogMode::kAdd ? TCPMON_RAW_PORT : data.dwPortNumber, FALSE);
  CheckDlgButton(dialog, kIdByteCounting, data.dwByteCounting ? BST_CHECKED : BST_UNCHECKED);
  ChooseProtocol(dialog, d.mode == PortDialogMode::kConfigure && data.dwLpr);
}

// Shows the refusal, puts the focus on the field and keeps the dialog.
void Refuse(HWND dialog, int field, UINT textId, const std::string& text) {
  PortMessageBox(dialog, MB_OK | MB_ICONSTOP, kStrCaption, textId, text.c_str());
  SetFocus(GetDlgItem(dialog, field));
}

// OK: the checked form goes into the record and ends the dialog.
void Accept(HWND dialog, PortDialog& d) {
  TCPMON_PORT_DATA& data = *d.data;
  const bool add = d.mode == PortDialogMode::kAdd;
  const std::string name = ItemText(dialog, kIdPortName), address = ItemText(dialog, kIdAddress);
  const std::string number = ItemText(dialog, kIdPortNumber), queue = ItemText(dialog, kIdQueue);
  const bool lpr = IsDlgButtonChecked(dialog, kIdLpr) == BST_CHECKED;
  if ((add && name.empty()) || (!add && address.empty())) {
    if (add) data.szPortName[0] = '\0';
    data.szAddress[0] = '\0';
    EndDialog(dialog, 1);
    return;
  }
  // A configured port keeps the name it has (a discovered "LPT2:" too).
  if (add && CheckPortName(name)) return Refuse(dialog, kIdPortName, kStrInvalidName, name);
  if (address.empty() || !UsableField(address)) return Refuse(dialog, kIdAddress, kStrInvalidAddress, address);
  DWORD portNumber = 0;
  if (!ReadPortNumber(number, portNumber)) {
    // LPR leaves the RAW field unused: the stored number stays.
    if (!lpr) return Refuse(dialog, kIdPortNumber, kStrInvalidNumber, number);
    portNumber = add ? TCPMON_RAW_PORT : data.dwPortNumber;
  }
  if (!UsableField(queue) || (lpr && queue.empty())) return Refuse(dialog, kIdQueue, kStrInvalidQueue, queue);
  if (add) lstrcpynA(data.szPortName, name.c_str(), sizeof data.szPortName);
  lstrcpynA(data.szAddress, address.c_str(), sizeof data.szAddress);
  lstrcpynA(data.szQueue, queue.c_str(), sizeof data.szQueue);
  data.dwLpr = lpr;
  data.dwPortNumber = portNumber;
  data.dwByteCounting = IsDlgButtonChecked(dialog, kIdByteCounting) == BST_CHECKED;
  EndDialog(dialog, 1);
}

void Edited(HWND dialog, PortDialog& d, int id) {
  if (!d.ready || d.mode != PortDialogMode::kAdd) return;
  if (id == kIdAddress && d.autoName) {
    SetDlgItemTextA(dialog, kIdPortName, AutomaticName(dialog).c_str());
  } else if (id == kIdPortName && ItemText(dialog, kIdPortName) != AutomaticName(dialog)) {
    d.autoName = false;  // named by hand: later addresses leave it alone
  }
}

INT_PTR CALLBACK PortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    PortDialog& d = *reinterpret_cast<PortDialog*>(lParam);
    Fill(dialog, d);
    d.ready = true;
    SetForegroundWindow(dialog);
    return TRUE;
  }
  PortDialog* d = StateOf(dialog);
  if (message != WM_COMMAND || !d) return FALSE;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    Edited(dialog, *d, id);
    return TRUE;
  }
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case kIdRaw:
    case kIdLpr:
      ChooseProtocol(dialog, id == kIdLpr);
      return TRUE;
    case IDOK:
      Accept(dialog, *d);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool RunPortDialog(HWND owner, PortDialogMode mode, TCPMON_PORT_DATA& data) {
  PortDialog d{mode, &data};
  INT_PTR r = DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(kPortDialog), owner, PortDialogProc,
                              reinterpret_cast<LPARAM>(&d));
  return r == 1;
}

}  // namespace tcpmon
