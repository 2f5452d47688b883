// UI scripts: the answers a user would give to the process's modal dialogs,
// played by the dialog manager (win/dialog.h) inside each modal loop.
//
// One statement a line; words, numbers and "quoted texts" (C escapes, UTF-8,
// converted to Windows-1252); '#' starts a comment. Controls are named by
// their id (a number, or OK / CANCEL).
//
//   dialog "Add User"          the statements below are for the next modal
//   dialog 3301                dialog of that caption or template id;
//                              dialogs before it take their default answer
//                              (a message box, win/user.h, takes statements
//                              only when one names it)
//   set 3304 "Anna"            the control's text (WM_SETTEXT)
//   type 3304 "abc"            characters typed after the control's text:
//                              WM_CHAR for a Windows-1252 character, WM_UNICHAR
//                              with its code point for any other ("שלום")
//   key 3304 tab|enter|escape|space|up|down|left|right|back|delete|
//            home|end|pageup|pagedown|ctrl|shift|lshift|rshift
//   key 3304 ctrl+rshift       keys held together: pressed in order (the key
//                              state GetKeyState answers set, WM_KEYDOWN),
//                              let go in reverse (WM_KEYUP)
//   context-menu 3304          the control's context menu (WM_CONTEXTMENU at
//                              its middle); an edit's is the dialog
//                              "Edit menu", its items buttons (edit_menu.h)
//   check 3305 / uncheck 3305  a check box or radio button (BM_SETCHECK)
//   click 1                    a button (BM_CLICK)
//   select 3305 2 / select 3305 "A4"
//                              an item of a list or combo box, by index
//                              (from 0) or text, as a user chooses it
//                              (a list view's item: by index or the text of
//                              its first column, clicked with the mouse)
//   right-click 3801 "[Sales]" / double-click 3801 2
//                              a list view's item, with the mouse
//   click-column 3801 1        a list view's column header (from 0)
//   expect-item 3804 0 "Anna"  the text of an item of a list view (its first
//                              column), list box or combo box
//   expect-count 3804 3        the number of items there
//   expect-text 3304 "Anna"
//   expect-checked 3305 / expect-unchecked 3305
//   expect-enabled 3304 / expect-disabled 3304
//   expect-shown 1686 / expect-hidden 1686
//                              the control's own visible style (a control
//                              of a page not on top still counts as shown)
//   picture "paper.png"        the dialog's picture (win/snapshot.h) as a PNG
//                              in the picture folder (SetPictureFolder; a
//                              bare file name, no folders)
//   page 2                     a property sheet's page, counted from 0
//                              (PSM_SETCURSEL); controls are looked for in
//                              the dialog, then in the page it shows
//   move 702 40 30             the mouse moved to a point of the control
//                              (its client pixels)
//   drag 702 10 10 90 60       a drag with the left button from the first
//                              point of the control to the second
//                              (a move, the button down, moves, the button
//                              up)
//   right-double-click-at 1655 5 5
//                              a double click with the right button at a
//                              point of the control (a move, then down, up,
//                              double click, up); the three post mouse
//                              messages as a user's mouse does, to the
//                              control or, for a static without SS_NOTIFY,
//                              to its parent
//   click-tab 1                a click on a tab (from 0) of the dialog's tab
//                              control (a property sheet's strip, or the
//                              first on its page)
//   alt "p"                    Alt and a letter: the item whose text marks
//                              it with "&" (win/dialog.h)
//   drop 3104                  a click on a drop-down combo box's arrow:
//                              opens its list, or closes it when open
//                              (`key 3104 down`, `key 3104 enter` choose)
//   The last three post what a user's mouse and keys would to the dialog's
//   queue: the dialog handles them before the next statement.
//   expect-cursor 611          the process's cursor (SetCursor) is cursor 611
//   expect-cursor cross        of the dialog's module, or the system's arrow,
//                              ibeam, wait, cross, sizenwse, sizenesw, sizewe,
//                              sizens, sizeall, no, hand or help
//
// Modeless dialogs that a program runs together (NextStepAmong): a
// `dialog` statement picks one of them; statements that follow go to it,
// and to the first of them while none was picked. A modal dialog opened
// meanwhile takes its default answer unless a `dialog` statement names it.
//
// When a dialog's statements are done it takes its default answer (its
// default button) unless one of them ended it. A statement that cannot be
// played (a missing control, a control of the wrong kind, an expectation
// not met) stops the script: the dialog is cancelled (its Cancel button,
// else IDCANCEL), every later dialog too, and Error() names the line. A script never waits for a
// dialog: one that never came is an error when the script is finished.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/dialog.h"

namespace mfp {

class UiScript : public DialogDriver {
 public:
  // Reads a script; null with `error` ("line 3: ...") when it is malformed.
  static std::unique_ptr<UiScript> Parse(const std::string& text, std::string* error);
  static std::unique_ptr<UiScript> Load(const std::string& path, std::string* error);

  bool NextStep(HWND dialog) override;
  bool NextStepAmong(const HWND* dialogs, size_t count) override;

  // Empty while every statement played; else the first failure. Call once
  // the dialogs are over: statements never played are reported then.
  std::string Error() const;
  bool Finished() const { return next_ >= steps_.size(); }
  // Where `picture` statements write (empty: they are played as no-ops).
  void SetPictureFolder(const std::string& folder) { pictureFolder_ = folder; }

  struct Step {
    int line;
    std::string verb;
    std::vector<std::string> args;  // after the verb; texts in Windows-1252 (UTF-8 for `type`)
  };

 private:
  bool Play(HWND dialog, const Step& step);
  bool Select(HWND dialog, const Step& step, HWND control);
  bool Mouse(HWND dialog, const Step& step, HWND control);
  bool ExpectItems(HWND dialog, const Step& step, HWND control);
  bool MoveMouse(HWND dialog, const Step& step, HWND control);
  bool Reach(HWND dialog, const Step& step);
  bool Fail(HWND dialog, const Step& step, const std::string& why);

  HWND modeless_ = nullptr;  // the modeless dialog a `dialog` statement picked
  HWND named_ = nullptr;     // the dialog the last `dialog` statement named

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::string error_;
  std::string pictureFolder_;
};

}  // namespace mfp
