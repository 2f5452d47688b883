// Keys of the X keyboard as the platform's virtual-key codes and the
// Windows-1252 characters they type.
#include <X11/keysym.h>

#include <array>

#include "win/strings.h"
#include "x11_display.h"

namespace mfp::x11 {
namespace {

struct Named {
  KeySym keysym;
  int vk;
};

// VirtualKeyOf searches this table after its ranges. Several keysyms may share a code: both Alt
// keys give VK_MENU, which Key in input.cpp compares against to track whether Alt is held.
constexpr Named kNamed[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE},    {XK_space, VK_SPACE},      {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},      {XK_End, VK_END},          {XK_Home, VK_HOME},        {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},          {XK_Right, VK_RIGHT},      {XK_Down, VK_DOWN},        {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},  {XK_Shift_L, VK_LSHIFT},   {XK_Shift_R, VK_RSHIFT},   {XK_Control_L, VK_LCONTROL},
    {XK_Control_R, VK_RCONTROL}, {XK_Alt_L, VK_MENU},    {XK_Alt_R, VK_MENU},       {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
    // The punctuation keys of a US layout (VK_OEM_...).
    {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD}, {XK_period, 0xBE},
    {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB}, {XK_backslash, 0xDC}, {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
};

// Unicode characters back to Windows-1252 bytes (the code page's own table).
unsigned char FromUnicode(char32_t c) {
  // Built once, on the first call: the index is the byte and the value its character, so the way
  // back is a search. U+20AC, for example, is found at byte 0x80.
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = mfp::Cp1252ToUnicode(static_cast<BYTE>(b));
    return t;
  }();
  // Zero means "no character" here, so the search also starts at byte 1.
  if (c == 0) return 0;
  for (int b = 1; b < 256; ++b)
    if (table[static_cast<size_t>(b)] == c) return static_cast<unsigned char>(b);
  return 0;
}

}  // namespace

// Letters of either case give the capital's code, as virtual keys name keys and not characters.
// The ranges rely on consecutive keysyms: XK_F5 gives VK_F1 + 4. For an unknown key the result is
// 0, which Key posts as 0xFF.
int VirtualKeyOf(KeySym k) {
  if (k >= XK_a && k <= XK_z) return static_cast<int>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<int>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<int>('0' + (k - XK_0));
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<int>(VK_NUMPAD0 + (k - XK_KP_0));
  if (k >= XK_F1 && k <= XK_F12) return static_cast<int>(VK_F1 + (k - XK_F1));
  for (const Named& n : kNamed)
    if (n.keysym == k) return n.vk;
  return 0;
}

unsigned char Cp1252Of(KeySym k) {
  switch (k) {  // the control characters Windows types for these keys
    case XK_BackSpace: return 0x08;
    case XK_Tab:
    case XK_ISO_Left_Tab: return '\t';
    case XK_Return:
    case XK_KP_Enter: return '\r';
    case XK_Escape: return 0x1B;
    default: break;
  }
  // Latin-1 keysyms equal their code points, and Unicode keysyms carry theirs in the low 24 bits:
  // 0x010020AC gives 0x20AC. The euro's own keysym fits neither form and needs its own branch.
  // Keys that type nothing, such as the arrows, leave 0.
  char32_t c = 0;
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) c = static_cast<char32_t>(k);  // Latin-1 keysyms
  else if ((k & 0xFF000000) == 0x01000000) c = static_cast<char32_t>(k & 0x00FFFFFF);   // Unicode keysyms
  else if (k == XK_EuroSign) c = 0x20AC;
  else if (k >= XK_KP_0 && k <= XK_KP_9) c = static_cast<char32_t>('0' + (k - XK_KP_0));
  return FromUnicode(c);
}

}  // namespace mfp::x11
