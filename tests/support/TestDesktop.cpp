#include "TestDesktop.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace
{
// Each of these changes what a test sees when the runner's desktop sets it:
// sizes (GDK_DPI_SCALE, GTK_THEME, fonts), dialogs' frames (GTK_CSD),
// scroll bars (GTK_OVERLAY_SCROLLING), loaded modules, the settings GTK reads
// from the XDG folders. Unset, GTK takes its built-in defaults and folders
// under HOME.
const char* const kUnset[] = {
    "GDK_DPI_SCALE", "GDK_DEBUG", "GDK_CORE_DEVICE_EVENTS", "GTK_THEME", "GTK_CSD",
    "GTK_OVERLAY_SCROLLING", "GTK_MODULES", "GTK3_MODULES", "GTK_DEBUG", "XMODIFIERS",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_DIRS",
    "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP", "FONTCONFIG_FILE", "FONTCONFIG_PATH", "LANGUAGE",
};

// Every LC_ variable wins over LANG for its category (LC_ALL over all).
void UnsetLocaleCategories()
{
    std::vector<std::string> names;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LC_", 3) == 0)
            names.emplace_back(*entry, std::strcspn(*entry, "="));
    for (const std::string& name : names)
        unsetenv(name.c_str());
}
}

void guitest::PinDesktop(int scale, const char* locale)
{
    for (const char* name : kUnset)
        unsetenv(name);
    UnsetLocaleCategories();
    setenv("LANG", locale, 1);
    // Set, not unset: GDK would take the X settings daemon's scale instead.
    setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    // The tests read the screen back and drive the pointer through X; GDK
    // tries a Wayland session first.
    setenv("GDK_BACKEND", "x11", 1);
    // Keys typed reach the controls as they are, not through the desktop's
    // input method (on a Chinese desktop GTK picks XIM).
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    // The file chooser's settings neither come from nor go to the user's dconf.
    setenv("GSETTINGS_BACKEND", "memory", 1);
}
