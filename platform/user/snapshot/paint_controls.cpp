// Each predefined control in the classic look, from its state as its
// messages answer it.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../comctl/tooltips.h"
#include "../controls/item_list.h"
#include "classic_look.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/fontengine.h"
#include "win/images.h"
#include "win/scrollbar.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Draws standard controls by asking each for its style, text and state through window messages and
// then painting that with the shared steps. PaintControl is the way in: it tries the tooltip
// first, then picks a painter by class name, and answers false when none fits. Most painters take
// the rectangle by value or copy it, because the edge functions shrink what they are given and the
// rest is laid out inside. Unless a painter selects a font itself, text is measured and drawn in
// the one the caller selected into the device context.
std::string TextOf(HWND h) {
  // One extra character makes room for the terminator; the resize then cuts the string to what was
  // really copied.
  std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
COLORREF Ink(HWND h) { return IsWindowEnabled(h) ? kDark : kGrayText; }

// Draws nothing for an unchecked box. The offsets count from the outer corner of the 13-pixel box,
// edge included: the first stroke pair goes from (3, 5) down to (5, 7) and up to (9, 3), and the
// next two repeat it one pixel lower.
void CheckMark(HDC dc, const RECT& box, UINT state) {
  if (state == BST_INDETERMINATE) {
    RECT in = box;
    InflateRect(&in, -3, -3);
    Fill(dc, in, kShadow);
  } else if (state == BST_CHECKED) {
    for (int i = 0; i < 3; ++i) {  // a tick three pixels thick
      Line(dc, box.left + 3, box.top + 5 + i, box.left + 5, box.top + 7 + i, kDark);
      Line(dc, box.left + 5, box.top + 7 + i, box.left + 10, box.top + 2 + i, kDark);
    }
  }
}

// Takes one of three paths: a group box, a check box or radio button with its label, or a push
// button. The first two return early, so what follows them deals with push buttons only, including
// check and radio buttons with BS_PUSHLIKE.
void PaintButton(HDC dc, HWND h, RECT r) {
  DWORD kind = StyleOf(h) & BS_TYPEMASK;
  std::string text = TextOf(h);
  UINT state = static_cast<UINT>(SendMessageA(h, BM_GETCHECK, 0, 0));
  if (kind == BS_GROUPBOX) {
    int th = TextHeight(dc);
    // The frame's top line runs through the middle of the caption: with a text height of 13 it
    // lies 6 pixels below the control's top.
    RECT frame{r.left, r.top + th / 2, r.right, r.bottom};
    Line(dc, frame.left, frame.top, frame.right - 2, frame.top, kShadow);
    Line(dc, frame.left, frame.top, frame.left, frame.bottom - 2, kShadow);
    Line(dc, frame.left, frame.bottom - 2, frame.right - 1, frame.bottom - 2, kShadow);
    Line(dc, frame.right - 2, frame.top, frame.right - 2, frame.bottom - 1, kShadow);
    // The light lines lie one pixel right of and below the grey ones, which makes the frame look
    // engraved.
    Line(dc, frame.left + 1, frame.top + 1, frame.right - 3, frame.top + 1, kLight);
    Line(dc, frame.left + 1, frame.top + 1, frame.left + 1, frame.bottom - 3, kLight);
    Line(dc, frame.left, frame.bottom - 1, frame.right, frame.bottom - 1, kLight);
    Line(dc, frame.right - 1, frame.top, frame.right - 1, frame.bottom, kLight);
    if (!text.empty()) {
      SIZE s{0, 0};
      GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
      RECT label{r.left + 8, r.top, r.left + 12 + s.cx, r.top + th};
      // Wipes out the frame line behind the caption, so it must come after the lines and before
      // the text.
      Fill(dc, label, kFace);
      label.left += 2;
      Text(dc, label, text, Ink(h), 0, false);
    }
    return;
  }
  bool box = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
  bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  const bool pushLike = (StyleOf(h) & BS_PUSHLIKE) != 0;  // drawn as a push button, pushed when checked
  if ((box || radio) && !pushLike) {
    int size = 13;
    // Centres the mark vertically: in a control 20 pixels high it takes rows 3 to 15.
    RECT mark{r.left, (r.top + r.bottom - size) / 2, r.left + size, (r.top + r.bottom - size) / 2 + size};
    RECT in = mark;
    if (box) {
      SunkenEdge(dc, in);
      Fill(dc, in, IsWindowEnabled(h) ? kWindow : kFace);
      // Gets `mark` and not the shrunken `in`, as the tick's offsets include the edge.
      CheckMark(dc, mark, state);
    } else {
      HBRUSH white = CreateSolidBrush(kWindow);
      HPEN pen = CreatePen(PS_SOLID, 1, kShadow);
      HGDIOBJ ob = SelectObject(dc, white), op = SelectObject(dc, pen);
      // The radio button is one ellipse, filled by the selected brush and outlined by the selected
      // pen; the dot below is a second, smaller one.
      Ellipse(dc, mark.left, mark.top, mark.right - 1, mark.bottom - 1);
      if (state == BST_CHECKED) {
        HBRUSH black = CreateSolidBrush(kDark);
        SelectObject(dc, black);
        Ellipse(dc, mark.left + 4, mark.top + 4, mark.right - 5, mark.bottom - 5);
        // A brush must not be deleted while it is selected, so the white one goes back in first.
        SelectObject(dc, white);
        DeleteObject(black);
      }
      // The old brush and pen return before the two made here are deleted.
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(white);
      DeleteObject(pen);
    }
    RECT label{mark.right + 4, r.top, r.right, r.bottom};
    Text(dc, label, text, Ink(h), 0, true);
    return;
  }
  // Push buttons; the default one has a black frame around its edge.
  bool pushed = (SendMessageA(h, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0 || (pushLike && state == BST_CHECKED);
  if (kind == BS_DEFPUSHBUTTON) {
    RECT outer = r;
    FrameRect(dc, &outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Moves the button inside its black frame; otherwise the face and edge would paint over it.
    InflateRect(&r, -1, -1);
  }
  Fill(dc, r, kFace);
  RECT in = r;
  if (pushed) {
    SunkenEdge(dc, in);
  } else {
    RaisedEdge(dc, in);
  }
  Text(dc, in, text, Ink(h), 1, true);
}

// `text` broken between words into lines at most `width` pixels wide (a
// word wider than that stands on a line of its own).
std::vector<std::string> WordLines(HDC dc, const std::string& text, LONG width) {
  // Measures the whole joined line each time, not the sum of its words, so the spaces count too.
  const auto wide = [&](const std::string& t) {
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &s);
    return s.cx > width;
  };
  std::vector<std::string> lines;
  std::string current;
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    const std::string joined = current.empty() ? word : current + " " + word;
    // A line is closed only when it already holds something, so a word that is too wide is still
    // placed and no empty line comes before it.
    if (!current.empty() && wide(joined)) {
      lines.push_back(current);
      current = word;
    } else {
      current = joined;
    }
    if (space == std::string::npos) break;
    // Two spaces in a row give an empty word, which keeps the second space within a line.
    at = space + 1;
  }
  // Runs for empty text as well, so the result has at least one line and a blank line in a static
  // still takes up its height.
  lines.push_back(current);
  return lines;
}

// The style's type value picks the picture: a filled rectangle, a frame, an icon, a bitmap or, for
// the remaining types, text.
void PaintStatic(HDC dc, HWND h, const RECT& r) {
  DWORD kind = StyleOf(h) & SS_TYPEMASK;
  switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      Fill(dc, r, kind == SS_BLACKRECT ? kDark : kind == SS_GRAYRECT ? kShadow : kLight);
      return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME: {
      COLORREF c = kind == SS_BLACKFRAME ? kDark : kind == SS_WHITEFRAME ? kLight : kShadow;
      HBRUSH b = CreateSolidBrush(c);
      FrameRect(dc, &r, b);
      DeleteObject(b);
      return;
    }
    case SS_ICON: {  // at the top left, or centred with SS_CENTERIMAGE
      auto icon = reinterpret_cast<HICON>(SendMessageA(h, STM_GETICON, 0, 0));
      IconPicture p;
      // Without a readable icon nothing is drawn and the background stays as it was.
      if (!icon || !GetIconPicture(icon, &p)) return;
      const bool centred = (StyleOf(h) & SS_CENTERIMAGE) != 0;
      const int x = centred ? (r.left + r.right - p.width) / 2 : r.left;
      const int y = centred ? (r.top + r.bottom - p.height) / 2 : r.top;
      // The clip keeps an icon larger than the control from covering its neighbours; restoring the
      // saved state lifts it again.
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
      DrawIcon(dc, x, y, icon);
      RestoreDC(dc, saved);
      return;
    }
    case SS_BITMAP: {
      auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(h, STM_GETIMAGE, IMAGE_BITMAP, 0));
      BITMAP b{};
      if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return;
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, bitmap);
      // Copies pixel for pixel without scaling: a bitmap 32 wide in a control 20 wide shows its
      // left 20 columns.
      BitBlt(dc, r.left, r.top, std::min<LONG>(b.bmWidth, r.right - r.left), std::min<LONG>(b.bmHeight, r.bottom - r.top),
             source, 0, 0, SRCCOPY);
      // The bitmap came from the control, so it is only deselected here and not deleted.
      SelectObject(source, old);
      DeleteDC(source);
      return;
    }
    default: {
      int align = kind == SS_CENTER ? 1 : kind == SS_RIGHT ? 2 : 0;
      // Lines of the text, one under the other; a left, centred or right
      // text with room for two lines or more breaks between words where it
      // is wider than the control.
      std::string text = TextOf(h);
      int th = TextHeight(dc);
      // The left, centred and right types have the lowest values, which the comparison relies on.
      // With a text height of 13, wrapping starts at a control height of 26.
      const bool wraps = kind <= SS_RIGHT && r.bottom - r.top >= 2 * th;
      RECT line = r;
      size_t start = 0;
      // `<=` lets the loop run once more when the text ends in a line break, giving a last empty
      // line.
      while (start <= text.size() && line.top < r.bottom) {
        size_t end = text.find('\n', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Drops the carriage return of a CR LF pair, which would otherwise be drawn as a
        // character.
        if (!part.empty() && part.back() == '\r') part.pop_back();
        for (const std::string& piece : wraps ? WordLines(dc, part, r.right - r.left) : std::vector<std::string>{part}) {
          if (line.top >= r.bottom) break;
          Text(dc, line, piece, Ink(h), align, false);
          line.top += th;
        }
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
  }
}

// Paints the background first, then changes the text in steps: the password mask, then the visual
// order for the reading direction, and at last the font and alignment.
void PaintEdit(HDC dc, HWND h, RECT r) {
  DWORD style = StyleOf(h);
  if (style & WS_BORDER) SunkenEdge(dc, r);
  Fill(dc, r, (style & ES_READONLY) || !IsWindowEnabled(h) ? kFace : kWindow);
  std::string text = TextOf(h);
  char mask = static_cast<char>(SendMessageA(h, EM_GETPASSWORDCHAR, 0, 0));
  // Replaces each character before anything is measured or drawn, so the picture shows only the
  // length of a password.
  if (mask) text.assign(text.size(), mask);
  RECT in{r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
  // An edit given a font of another set (Hebrew) shows its codes in that
  // set, in the dialog font's size, and a line in the order it reads.
  LOGFONTA own{};
  auto font = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0));
  HFONT shown = nullptr;
  if (font && GetObjectA(font, sizeof own, &own) == int(sizeof own) && own.lfCharSet != ANSI_CHARSET) {
    LOGFONTA lf{};
    // Starts from the dialog font's description, so height and weight stay the same and only the
    // character set and, if named, the face change.
    GetObjectA(DialogFont(false), sizeof lf, &lf);
    lf.lfCharSet = own.lfCharSet;
    if (own.lfFaceName[0]) std::memcpy(lf.lfFaceName, own.lfFaceName, sizeof lf.lfFaceName);
    shown = CreateFontIndirectA(&lf);
  }
  const bool rightToLeft = (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
  // Masked text needs no reordering, and multi-line text is left as it is, since the call treats
  // its input as one line.
  if (!mask && !(style & ES_MULTILINE) && (shown || rightToLeft))
    text = mfp::gdi::VisualOrder(text, shown ? own.lfCharSet : BYTE(ANSI_CHARSET), rightToLeft);
  HGDIOBJ old = shown ? SelectObject(dc, shown) : nullptr;
  Text(dc, in, text, Ink(h), (style & ES_RIGHT) ? 2 : (style & ES_CENTER) ? 1 : 0, !(style & ES_MULTILINE));
  // Selecting the old font hands back `shown`, which is then free to be deleted.
  if (shown) DeleteObject(SelectObject(dc, old));
}

// A combo box's open list below its field: a black frame, the rows from
// the top index, the current one in the selection colour.
void PaintDroppedList(HDC dc, HWND h, const RECT& whole, LONG fieldBottom) {
  RECT list{whole.left, fieldBottom, whole.right, whole.bottom};
  // Two pixels go to the frame, so a lower list has no room for any row.
  if (list.bottom - list.top < 3) return;
  Fill(dc, list, kWindow);
  HBRUSH black = CreateSolidBrush(kDark);
  FrameRect(dc, &list, black);
  DeleteObject(black);
  const int th = DialogLineHeight();
  const LRESULT n = SendMessageA(h, CB_GETCOUNT, 0, 0), current = SendMessageA(h, CB_GETCURSEL, 0, 0);
  // `i` counts items and `row` counts places on screen: with top index 5, item 5 lies in row 0.
  for (LRESULT i = SendMessageA(h, CB_GETTOPINDEX, 0, 0), row = 0; i < n; ++i, ++row) {
    RECT line{list.left + 1, list.top + 1 + static_cast<LONG>(row) * th, list.right - 1,
              list.top + 1 + static_cast<LONG>(row + 1) * th};
    // A row that would touch the bottom frame is left out whole, not cut.
    if (line.bottom > list.bottom - 1) break;
    // An error answer is negative; taken as 0, it still leaves a buffer of one terminator.
    std::string text(static_cast<size_t>(std::max<LRESULT>(0, SendMessageA(h, CB_GETLBTEXTLEN, WPARAM(i), 0))) + 1, '\0');
    SendMessageA(h, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    if (i == current) Fill(dc, line, kSelection);
    line.left += 2;
    Text(dc, line, text, i == current ? kLight : kDark, 0, true);
  }
}

void PaintCombo(HDC dc, HWND h, RECT r) {
  const RECT whole = r;
  // The window rectangle may include the dropped list, so the field is cut to its own height: with
  // a line height of 13 it is 21.
  r.bottom = std::min<LONG>(r.bottom, r.top + ComboFieldHeight());
  const bool dropped = SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
  // Comes before SunkenEdge, which shrinks `r`: the list has to start at the field's outer bottom.
  if (dropped) PaintDroppedList(dc, h, whole, r.bottom);
  SunkenEdge(dc, r);
  Fill(dc, r, IsWindowEnabled(h) ? kWindow : kFace);
  RECT arrow{r.right - 16, r.top, r.right, r.bottom};
  Fill(dc, arrow, kFace);
  RECT edge = arrow;
  RaisedEdge(dc, edge);
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
  // Four rows of 7, 5, 3 and 1 pixels form the triangle pointing down.
  for (int i = 0; i < 4; ++i) Line(dc, cx - 3 + i, cy + i, cx + 4 - i, cy + i, Ink(h));
  RECT in{r.left + 2, r.top, arrow.left - 1, r.bottom};
  Text(dc, in, TextOf(h), Ink(h), 0, true);
}

// Rows are stacked from item 0 at the height of the selected font, and drawing stops at the first
// row that would start below the inside of the edge.
void PaintList(HDC dc, HWND h, RECT r) {
  SunkenEdge(dc, r);
  Fill(dc, r, kWindow);
  int th = TextHeight(dc);
  LRESULT n = SendMessageA(h, LB_GETCOUNT, 0, 0), current = SendMessageA(h, LB_GETCURSEL, 0, 0);
  for (LRESULT i = 0; i < n && r.top + i * th < r.bottom; ++i) {
    std::string text(static_cast<size_t>(SendMessageA(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
    SendMessageA(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    RECT line{r.left, r.top + static_cast<LONG>(i) * th, r.right, r.top + static_cast<LONG>(i + 1) * th};
    // LB_GETSEL finds the rows chosen in a multiple-selection list; its error answer is negative
    // and so does not count as selected.
    bool selected = SendMessageA(h, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 || i == current;
    if (selected) Fill(dc, line, kSelection);
    line.left += 2;
    const size_t tab = text.find('\t');
    const auto stop = static_cast<LONG>(reinterpret_cast<intptr_t>(GetPropA(h, kListTabStopProperty)));
    // Without a tab or a positive tab stop the row is drawn as one piece.
    if (tab == std::string::npos || stop <= 0) {
      Text(dc, line, text, selected ? kLight : kDark, 0, false);
      continue;
    }
    // Text after the tab starts at the tab stop (dialog units: a quarter of
    // the average character width).
    Text(dc, line, text.substr(0, tab), selected ? kLight : kDark, 0, false);
    RECT after = line;
    // With a stop of 40 and an average width of 8 the second part starts 80 pixels in. The limit
    // at `line.right` keeps the rectangle from turning inside out.
    after.left = std::min<LONG>(line.left + stop * LOWORD(GetDialogBaseUnits()) / 4, line.right);
    Text(dc, after, text.substr(tab + 1), selected ? kLight : kDark, 0, false);
  }
}

// A list view as its report view lays it out: the column headers, then
// the rows from the top item, each with its small picture and its texts,
// the selected ones in the selection colour.
void PaintListView(HDC dc, HWND h, RECT r) {
  SunkenEdge(dc, r);
  Fill(dc, r, IsWindowEnabled(h) ? kWindow : kFace);
  std::vector<std::pair<std::string, int>> columns;
  // The number of columns is not asked for; the loop ends at the first index the control refuses.
  for (int i = 0;; ++i) {
    char text[128] = "";
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    if (!SendMessageA(h, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c))) break;
    columns.emplace_back(text, c.cx);
  }
  const int header = columns.empty() ? 0 : 17, row = 16;
  int x = r.left;
  for (const auto& [text, width] : columns) {
    if (width > 0 && x < r.right) {
      // A column reaching past the right edge is cut there, and later ones are skipped by the test
      // above.
      RECT cell{x, r.top, std::min<LONG>(x + width, r.right), r.top + header};
      Fill(dc, cell, kFace);
      RECT edge = cell;
      RaisedEdge(dc, edge);
      RECT label{cell.left + 4, cell.top, cell.right - 2, cell.bottom};
      Text(dc, label, text, kDark, 0, true);
    }
    x += width;
  }
  // A view without columns gets one of full width, so its items still appear. This must follow the
  // header's height and drawing, or an empty header would be painted.
  if (columns.empty()) columns.emplace_back("", static_cast<int>(r.right - r.left));
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(h, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  int count = static_cast<int>(SendMessageA(h, LVM_GETITEMCOUNT, 0, 0));
  int top = static_cast<int>(SendMessageA(h, LVM_GETTOPINDEX, 0, 0));
  for (int i = top; i < count; ++i) {
    // With a header of 17 and top item 5, item 6 starts 33 pixels below the inner top.
    int y = r.top + header + (i - top) * row;
    if (y + row > r.bottom) break;
    LVITEMA item{};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = i;
    item.stateMask = LVIS_SELECTED;
    SendMessageA(h, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    bool selected = (item.state & LVIS_SELECTED) != 0;
    x = r.left;
    for (size_t c = 0; c < columns.size(); ++c) {
      int width = columns[c].second;
      RECT cell{x, y, std::min<LONG>(x + width, r.right), y + row};
      // Moves on before the test below, so a skipped column still counts towards the position of
      // the next.
      x += width;
      if (width <= 0 || cell.left >= r.right) continue;
      char text[260] = "";
      LVITEMA sub{};
      sub.iSubItem = static_cast<int>(c);
      sub.pszText = text;
      sub.cchTextMax = sizeof text;
      SendMessageA(h, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
      RECT label{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
      if (c == 0 && images) {
        ImageList_Draw(images, item.iImage, dc, cell.left + 2, cell.top, ILD_TRANSPARENT);
        // Makes room for the picture, so the text and the selection mark start to its right.
        label.left += 18;
      }
      if (selected && c == 0) {
        SIZE s{0, 0};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &s);
        // The mark covers only the first column's text and not the whole row; it ends at the
        // cell's edge when the text is longer.
        RECT mark{label.left - 1, label.top + 1, std::min<LONG>(label.left + s.cx + 1, cell.right), label.bottom - 1};
        Fill(dc, mark, kSelection);
      }
      Text(dc, label, text, selected && c == 0 ? kLight : kDark, 0, true);
    }
  }
}

// A tab strip: the row of tabs where the control lays them out (the
// selected one raised and joined to the frame below), then the frame
// around the area its pages take.
void PaintTabs(HDC dc, HWND h, const RECT& r) {
  // With a text height of 13 the strip is 19 pixels high and the page frame begins right below it.
  const int row = TextHeight(dc) + 6;
  RECT body{r.left, r.top + row, r.right, r.bottom};
  RECT edge = body;
  // The frame goes first, so that the selected tab, which reaches one pixel lower, can cover its
  // top line and look joined to the page.
  RaisedEdge(dc, edge);
  const LRESULT n = SendMessageA(h, TCM_GETITEMCOUNT, 0, 0), current = SendMessageA(h, TCM_GETCURSEL, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char title[128] = "";
    TCITEMA item{TCIF_TEXT, 0, 0, title, sizeof title, -1, 0};
    SendMessageA(h, TCM_GETITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    RECT place{};
    SendMessageA(h, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&place));
    // An empty rectangle gives the tab no place, whether the control left it so or never filled it
    // in.
    if (IsRectEmpty(&place)) continue;
    const bool chosen = i == current;
    // Only the horizontal place comes from the control. A selected tab placed at 10 to 60 is drawn
    // from 8 to 62 and starts 2 pixels higher than the others.
    RECT tab{r.left + place.left - (chosen ? 2 : 0), r.top + (chosen ? 0 : 2),
             std::min<LONG>(r.left + place.right + (chosen ? 2 : 0), r.right - 2), body.top + (chosen ? 1 : 0)};
    Fill(dc, tab, kFace);
    Line(dc, tab.left, tab.bottom - 1, tab.left, tab.top + 2, kLight);
    Line(dc, tab.left, tab.top + 2, tab.left + 2, tab.top, kLight);
    Line(dc, tab.left + 2, tab.top, tab.right - 2, tab.top, kLight);
    Line(dc, tab.right - 2, tab.top + 1, tab.right - 2, tab.bottom, kShadow);
    Line(dc, tab.right - 1, tab.top + 2, tab.right - 1, tab.bottom, kDark);
    RECT label{tab.left + 2, tab.top + 1, tab.right - 2, tab.bottom - 1};
    Text(dc, label, title, Ink(h), 1, true);
  }
}

// A tip: its colour, a black border, the text after the margins.
bool PaintTooltip(HDC dc, HWND h, const RECT& r) {
  COLORREF back, ink;
  RECT margin;
  HFONT font;
  // The four values are used only after a true answer, which also tells PaintControl that this
  // window is a tooltip.
  if (!TooltipLook(h, back, ink, margin, font)) return false;
  Fill(dc, r, back);
  HBRUSH black = CreateSolidBrush(kDark);
  FrameRect(dc, &r, black);
  DeleteObject(black);
  // The extra pixel on each side keeps the text off the border.
  RECT in{r.left + 1 + margin.left, r.top + 1 + margin.top, r.right - 1 - margin.right, r.bottom - 1 - margin.bottom};
  // Without a font of its own the tip keeps the one already selected, and `old` stays null so
  // nothing is put back.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  Text(dc, in, TextOf(h), ink, 1, true);
  if (old) SelectObject(dc, old);
  return true;
}

}  // namespace

// A scroll bar: the trough, an arrow button at each end and the thumb
// where the position lies in the range.
void PaintScrollBar(HDC dc, HWND h, const RECT& r) {
  const bool vertical = (StyleOf(h) & SBS_VERT) != 0;
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  int arrow = vertical ? r.right - r.left : r.bottom - r.top;
  // On a short bar the two arrow buttons share the length: a bar 20 long and 16 thick gets buttons
  // of 10.
  if (2 * arrow > length) arrow = length / 2;
  Fill(dc, r, RGB(224, 224, 224));
  // Gives the button-sized rectangle `from` pixels along the bar, so the code below works the same
  // for both directions.
  auto box = [&](int from) {
    return vertical ? RECT{r.left, r.top + from, r.right, r.top + from + arrow}
                    : RECT{r.left + from, r.top, r.left + from + arrow, r.bottom};
  };
  auto button = [&](RECT b) {
    Fill(dc, b, kFace);
    RaisedEdge(dc, b);
  };
  // The arrows: small triangles pointing outwards.
  for (int end = 0; end < 2; ++end) {
    RECT b = box(end == 0 ? 0 : length - arrow);
    button(b);
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
      // Row `i` is 2 * i + 1 pixels wide, so row 0 is the tip: it lies at -2 for the first arrow
      // and at 1 for the second.
      const int d = end == 0 ? i - 2 : 1 - i;  // tip outwards
      if (vertical) Line(dc, cx - i, cy + d, cx + i + 1, cy + d, Ink(h));
      else Line(dc, cx + d, cy - i, cx + d, cy + i + 1, Ink(h));
    }
  }
  int minimum = 0, maximum = 0;
  GetScrollRange(h, SB_CTL, &minimum, &maximum);
  // The thumb is as long as an arrow button, so three such lengths come off to leave the distance
  // it can travel.
  const int room = length - 3 * arrow;
  if (room > 0 && IsWindowEnabled(h)) {
    const int pos = GetScrollPos(h, SB_CTL);
    // A bar 100 long with arrows of 16 leaves 52: position 50 in the range 0 to 100 gives 26, and
    // the thumb starts at 42. The product is formed in 64 bits so it cannot overflow, and an empty
    // range gives 0 instead of dividing by zero.
    const int at = maximum > minimum ? static_cast<int>(static_cast<long long>(pos - minimum) * room /
                                                        (maximum - minimum))
                                     : 0;
    button(box(arrow + at));
  }
}

bool PaintControl(HDC dc, HWND control, const RECT& r) {
  char cls[32] = "";
  GetClassNameA(control, cls, sizeof cls);
  // Asked before the class name is looked at, since TooltipLook itself decides whether the window
  // is a tip.
  if (PaintTooltip(dc, control, r)) return true;
  // The class comparison ignores case, as Windows does for class names. The painters return
  // nothing, so the comma supplies the true answer.
  if (lstrcmpi(cls, "Button") == 0) return PaintButton(dc, control, r), true;
  if (lstrcmpi(cls, "Static") == 0) return PaintStatic(dc, control, r), true;
  if (lstrcmpi(cls, "Edit") == 0) return PaintEdit(dc, control, r), true;
  if (lstrcmpi(cls, "ComboBox") == 0) return PaintCombo(dc, control, r), true;
  if (lstrcmpi(cls, "ListBox") == 0) return PaintList(dc, control, r), true;
  if (lstrcmpi(cls, "ScrollBar") == 0) return PaintScrollBar(dc, control, r), true;
  if (lstrcmpi(cls, WC_LISTVIEW) == 0) return PaintListView(dc, control, r), true;
  if (lstrcmpi(cls, WC_TABCONTROL) == 0) return PaintTabs(dc, control, r), true;
  return false;
}

}  // namespace mfp::user
