// The tests of this program run on a desktop set to DESKTOP_LOCALE, whatever
// the caller's, in the locale the program takes from it at start.

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "MyApp.h"

namespace
{
struct DesktopLocale : ::testing::Environment
{
    void SetUp() override { MyApp::UseUserLocale(); }
};

// Before main: the test main sets the desktop up before the toolkit starts.
const bool kDesktopSet = (guitest::SetDesktopLocale(DESKTOP_LOCALE), true);
const ::testing::Environment* const kDesktopLocale = ::testing::AddGlobalTestEnvironment(new DesktopLocale);
}
