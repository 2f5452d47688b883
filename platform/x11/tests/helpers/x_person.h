// A private X server for a test (Xvfb on a display number it picks itself,
// ended with the test) and the person at it: finds a window by its title,
// moves the pointer, clicks and types through the XTEST extension, sends
// the window manager's close message, and reads a window's pixels back.
// Used from a thread of its own while the test's dialog runs.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mfp::test {

// Xvfb on the first free display (it writes the number it took to a pipe:
// -displayfd), 1024 x 768 in 24-bit colour, no network listener.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // The server ends with the test process even when it dies without
      // ending it, and holds none of its files (a lock the test was run
      // under stays held while a process has it open).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      for (int f = 3; f < 1024; ++f)
        if (f != fds[1]) close(f);
      std::string fd = std::to_string(fds[1]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top down
};

class XPerson {
 public:
  explicit XPerson(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    if (!d_) throw std::runtime_error("cannot open " + display);
    int event, error, major, minor;
    if (!XTestQueryExtension(d_, &event, &error, &major, &minor)) throw std::runtime_error("no XTEST");
  }
  ~XPerson() { XCloseDisplay(d_); }

  // The mapped top-level window of that title, waited for up to 20 s (0
  // when it never comes).
  Window WaitForWindow(const std::string& title) {
    for (int i = 0; i < 400; ++i) {
      if (Window w = Find(title)) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  Window Find(const std::string& title) {
    Window root = DefaultRootWindow(d_), parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d_, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a;
      if (XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable &&
          XFetchName(d_, children[i], &name) && name) {
        if (title == name) found = children[i];
      }
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
  }
  bool IsMapped(Window w) {
    XWindowAttributes a;
    return Find(TitleOf(w)) == w && XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
  }
  std::string TitleOf(Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(d_, w, &name) && name) out = name;
    if (name) XFree(name);
    return out;
  }

  // Waits until the window shows something other than its black
  // background at (x, y), and two reads 100 ms apart agree (painted).
  Rgb WaitForPaint(Window w, int x, int y) {
    Rgb last;
    for (int i = 0; i < 200; ++i) {
      Rgb now = Read(w);
      size_t at = (static_cast<size_t>(y) * now.width + x) * 3;
      bool painted = now.width > x && now.height > y && (now.rgb[at] | now.rgb[at + 1] | now.rgb[at + 2]) != 0;
      if (painted && now.rgb == last.rgb) return now;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return last;
  }

  Rgb Read(Window w) {
    XWindowAttributes a;
    Rgb out;
    if (!XGetWindowAttributes(d_, w, &a)) return out;
    XImage* image = XGetImage(d_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return out;
    out.width = a.width;
    out.height = a.height;
    out.rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        unsigned long p = XGetPixel(image, x, y);  // a 24-bit true-colour server: 0xRRGGBB
        uint8_t* q = &out.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
        q[0] = static_cast<uint8_t>(p >> 16);
        q[1] = static_cast<uint8_t>(p >> 8);
        q[2] = static_cast<uint8_t>(p);
      }
    XDestroyImage(image);
    return out;
  }

  // The pointer to (x, y) of the window, then a left click there.
  void Click(Window w, int x, int y) {
    MoveTo(w, x, y);
    XTestFakeButtonEvent(d_, 1, True, 0);
    XTestFakeButtonEvent(d_, 1, False, 0);
    XSync(d_, False);
  }
  void MoveTo(Window w, int x, int y) {
    int rx, ry;
    Window child;
    XTranslateCoordinates(d_, w, DefaultRootWindow(d_), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d_, DefaultScreen(d_), rx, ry, 0);
    XSync(d_, False);
  }

  // One key pressed and released, with the modifiers given held.
  void Key(KeySym key, std::vector<KeySym> held = {}) {
    for (KeySym m : held) XTestFakeKeyEvent(d_, Code(m), True, 0);
    KeyCode code = Code(key);
    bool shifted = XkbKeycodeToKeysymCompat(code, 0) != key && XkbKeycodeToKeysymCompat(code, 1) == key;
    if (shifted) XTestFakeKeyEvent(d_, Code(XK_Shift_L), True, 0);
    XTestFakeKeyEvent(d_, code, True, 0);
    XTestFakeKeyEvent(d_, code, False, 0);
    if (shifted) XTestFakeKeyEvent(d_, Code(XK_Shift_L), False, 0);
    for (auto m = held.rbegin(); m != held.rend(); ++m) XTestFakeKeyEvent(d_, Code(*m), False, 0);
    XSync(d_, False);
  }
  // Text typed key by key (Latin-1 and a few more characters).
  void Type(const std::u32string& text) {
    for (char32_t c : text) Key(KeySymOf(c));
  }
  // Gives the characters the keyboard lacks a key each before any program
  // reads the keyboard's layout, so that no layout changes while a test
  // types.
  void Prepare(const std::u32string& text) {
    for (char32_t c : text) Code(KeySymOf(c));
  }

  // What a window manager sends when its close button is pressed.
  void Close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d_, w, False, NoEventMask, &e);
    XSync(d_, False);
  }

  Display* display() { return d_; }

 private:
  static KeySym KeySymOf(char32_t c) {
    return c < 0x100 ? static_cast<KeySym>(c) : (c == 0x20AC ? XK_EuroSign : 0x01000000 | c);
  }
  KeySym XkbKeycodeToKeysymCompat(KeyCode code, int index) {
    int per = 0;
    KeySym* map = XGetKeyboardMapping(d_, code, 1, &per);
    KeySym k = map && index < per ? map[index] : NoSymbol;
    if (map) XFree(map);
    return k;
  }
  // The key that types `key`; a spare key is given it when the keyboard
  // has none (as xdotool does for characters off the layout).
  KeyCode Code(KeySym key) {
    KeyCode code = XKeysymToKeycode(d_, key);
    if (code) return code;
    int min, max, per;
    XDisplayKeycodes(d_, &min, &max);
    KeySym* map = XGetKeyboardMapping(d_, static_cast<KeyCode>(min), max - min + 1, &per);
    for (int c = max; c >= min && !code; --c) {
      bool empty = true;
      for (int i = 0; i < per; ++i) empty = empty && map[(c - min) * per + i] == NoSymbol;
      if (empty) code = static_cast<KeyCode>(c);
    }
    XFree(map);
    if (!code) throw std::runtime_error("no spare key");
    KeySym syms[2] = {key, key};
    XChangeKeyboardMapping(d_, code, 2, syms, 1);
    XSync(d_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the client's keymap follows the notify
    return code;
  }

  Display* d_;
};

}  // namespace mfp::test
