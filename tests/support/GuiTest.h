#ifndef QUENVAR_TESTS_GUITEST_H
#define QUENVAR_TESTS_GUITEST_H

#include <chrono>
#include <functional>
#include <string>

class wxFrame;
class wxRect;
class wxWindow;

namespace guitest
{
// A frame shared by all GUI tests; fixtures create their controls on it and
// delete them afterwards. It is never shown unless a test asks for it.
wxFrame* SharedFrame();

// Runs pending events (timers, idle, paint) once.
void ProcessPendingEvents();

// Dispatches events until condition() holds or the deadline passes; returns
// whether it held. Use this instead of fixed sleeps.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::milliseconds(5000));

// As idle time with the program's settings: asks each window under root marked for it.
void UpdateUiAsIdle(wxWindow* root);

// Where window's client area is on the display, in the screen's pixels
// (twice the window's own at a content scale of 2).
wxRect ScreenPixelsOf(wxWindow* window);

// The windows of other programs that cover window's client area on the
// display, described; empty when none does. A test that reads the screen or
// points there would otherwise meet another program's pixels.
std::string ForeignWindowsOver(wxWindow* window);

// Number of toolkit assertions seen so far (each one also fails the test).
int AssertionCount();

// Sets the locale (LANG) of the desktop the tests run on, C.UTF-8 unless
// set; call from a static initializer, the test main applies it at start.
void SetDesktopLocale(const char* locale);
}

#endif
