#ifndef QUENVAR_TESTS_TESTDESKTOP_H
#define QUENVAR_TESTS_TESTDESKTOP_H

namespace guitest
{
// Sets what the toolkit reads from the environment at start (backend, scale,
// theme, input method, locale, settings) to a fixed desktop at the given
// scale and locale (LANG), whatever the runner's own desktop holds. Call
// before the toolkit starts. HOME is left to the caller.
void PinDesktop(int scale, const char* locale);
}

#endif
