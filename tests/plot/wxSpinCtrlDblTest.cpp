// The double spin control driven by synthetic keys, clicks and focus events.

#include "ChildProcess.h"
#include "GuiTest.h"
#include "wxSpinArrows.h"
#include "wxSpinCtrlDbl.h"
#include "wxSpinCtrlDblTextCtrl.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/validate.h>

namespace
{
// Bit flags: Key combines them with | and tests each one with & to set the matching modifier state
// on the event.
enum Modifier { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// One recorded wxEVT_SPINCTRL event: the position rounded to an int and the text the control
// showed.
struct Update
{
    int value;
    wxString text;
};

// Each test gets a fresh panel on the shared frame. Every control that Make creates is a child of
// that panel, so TearDown destroys them all. m_updates keeps the events of all those controls in
// the order they were sent.
class SpinCtrlDblTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxValidator::SuppressBellOnError(true);
        // The panel is the parent that page-level handlers bind to. Deleting it in TearDown also
        // destroys the controls made in the test.
        m_panel = new wxPanel(guitest::SharedFrame());
    }
    void TearDown() override { delete m_panel; }

    // By default a control has automatic digits and a 60x20 size; PartsAreLaidOutAtThePageSize
    // depends on that size.
    wxSpinCtrlDbl* Make(double min, double max, double initial, double increment,
                        int digits = wxSPINCTRLDBL_AUTODIGITS, wxSize size = wxSize(60, 20))
    {
        auto* spin = new wxSpinCtrlDbl(m_panel, 4570, wxEmptyString, wxDefaultPosition, size,
                                       wxSP_ARROW_KEYS, min, max, initial, increment, digits);
        // The handler is bound on the control itself. It checks that the event names this control
        // and records it. Skip lets handlers bound later and the parent panel still see the event,
        // which is how seenByPage and the "shown" lists get it.
        spin->Bind(wxEVT_SPINCTRL, [this, spin](wxSpinEvent& event) {
            EXPECT_EQ(event.GetEventObject(), spin);
            EXPECT_EQ(event.GetId(), spin->GetId());
            m_updates.push_back({event.GetPosition(), event.GetString()});
            event.Skip();
        });
        return spin;
    }

    // Returns whether the key was consumed before reaching the native field.
    static bool Key(wxSpinCtrlDbl* spin, int code, int modifiers = None)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        // Only codes from space up to but not including delete carry a Unicode character. Special
        // keys such as WXK_UP carry WXK_NONE, as real key events do.
        event.m_uniChar = code >= WXK_SPACE && code < WXK_DELETE ? wxChar(code) : wxChar(WXK_NONE);
        event.SetShiftDown(modifiers & Shift);
        event.SetControlDown(modifiers & Ctrl);
        event.SetAltDown(modifiers & Alt);
        // The event is aimed at the text field, because the control handles keys on its text field
        // rather than on itself.
        event.SetEventObject(spin->GetTextCtrl());
        event.SetId(spin->GetId());
        // ProcessWindowEvent returns true when some handler took the event without skipping it. So
        // false means the key went on to the native field's default handling.
        return spin->GetTextCtrl()->ProcessWindowEvent(event);
    }

    static void Type(wxSpinCtrlDbl* spin, const wxString& text)
    {
        // ChangeValue sets the text without sending wxEVT_TEXT. MarkDirty then flags it as
        // modified, as user typing would, and the tests later check that a commit clears the flag.
        spin->GetTextCtrl()->ChangeValue(text);
        spin->GetTextCtrl()->MarkDirty();
    }

    static void Enter(wxSpinCtrlDbl* spin)
    {
        wxCommandEvent event(wxEVT_TEXT_ENTER, spin->GetId());
        event.SetEventObject(spin->GetTextCtrl());
        // The event carries the current text, like a real Enter from the field.
        event.SetString(spin->GetText());
        spin->GetTextCtrl()->ProcessWindowEvent(event);
    }

    static void Mouse(wxSpinArrows* arrows, wxEventType type, bool upper)
    {
        wxMouseEvent event(type);
        // The pointer goes at mid-width, 2 pixels below the top or 3 above the bottom, so it lands
        // well inside one end of the arrows.
        event.m_x = arrows->GetClientSize().x / 2;
        event.m_y = upper ? 2 : arrows->GetClientSize().y - 3;
        event.SetEventObject(arrows);
        arrows->ProcessWindowEvent(event);
    }

    // A press followed by a release on the same arrow. A press alone starts the repeat that
    // HeldArrowRepeatsUntilReleased checks, and the release ends it.
    static void Click(wxSpinCtrlDbl* spin, bool up)
    {
        Mouse(spin->GetSpinButton(), wxEVT_LEFT_DOWN, up);
        Mouse(spin->GetSpinButton(), wxEVT_LEFT_UP, up);
    }

    wxPanel* m_panel = nullptr;
    std::vector<Update> m_updates;
};

TEST_F(SpinCtrlDblTest, KeysStepWithinTheRangeAndReportEveryStep)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2, 0.5);
    EXPECT_EQ(spin->GetText(), "2");
    EXPECT_TRUE(m_updates.empty());
    // Pages bind the event on themselves, as for the toolkit's spin control.
    std::vector<double> seenByPage;
    m_panel->Bind(wxEVT_SPINCTRL, [&](wxSpinEvent& event) {
        seenByPage.push_back(static_cast<wxSpinCtrlDbl*>(event.GetEventObject())->GetValue());
    });

    // Up adds one increment: 2 + 0.5 = 2.5. The event's int position is 3, because 2.5 rounds away
    // from zero, and its text is "2.5".
    EXPECT_TRUE(Key(spin, WXK_UP));
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_updates[0].value, 3);
    EXPECT_EQ(m_updates[0].text, "2.5");

    // Page Up steps by ten increments: 2.5 + 10 × 0.5 = 7.5.
    Key(spin, WXK_PAGEUP);
    EXPECT_EQ(spin->GetText(), "7.5");
    // Beyond the top the value stays, but the event still goes out.
    Key(spin, WXK_PAGEUP);
    EXPECT_EQ(spin->GetText(), "7.5");
    ASSERT_EQ(m_updates.size(), 3u);
    EXPECT_EQ(m_updates[2].value, 8);

    // Escape brings back 2 and reports it as an update.
    Key(spin, WXK_ESCAPE);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2);
    ASSERT_EQ(m_updates.size(), 4u);
    EXPECT_EQ(m_updates[3].value, 2);

    // From 2, down steps go 1.5, 1, 0.5, 0, then twice refused at 0. Each of the six keys still
    // sends an event: 4 + 6 = 10.
    for (int i = 0; i < 6; ++i)
        Key(spin, WXK_DOWN);
    EXPECT_EQ(spin->GetText(), "0");
    EXPECT_EQ(m_updates.size(), 10u);
    Key(spin, WXK_PAGEDOWN);
    EXPECT_EQ(spin->GetText(), "0");
    // The page gets every event, and the control's value has already changed when each one
    // arrives, so the first reads 2.5.
    ASSERT_EQ(seenByPage.size(), m_updates.size());
    EXPECT_EQ(seenByPage[0], 2.5);
}

TEST_F(SpinCtrlDblTest, ModifiersMultiplyTheStep)
{
    wxSpinCtrlDbl* spin = Make(-100000, 100000, 0, 1);
    // With increment 1, Ctrl multiplies the step by 10.
    Key(spin, WXK_UP, Ctrl);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 10);
    // Modifiers multiply together: Shift ×2 with Ctrl ×10 gives 20, so 10 + 20 = 30.
    Key(spin, WXK_UP, Shift | Ctrl);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 30);
    Key(spin, WXK_UP, Shift);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 32);
    // Alt alone multiplies by 100: 32 + 100 = 132.
    Key(spin, WXK_UP, Alt);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 132);
    // All three give 2 × 10 × 100 = 2000: 132 − 2000 = −1868.
    Key(spin, WXK_DOWN, Shift | Ctrl | Alt);
    EXPECT_DOUBLE_EQ(spin->GetValue(), -1868);
    // A page of ten increments times Ctrl's 10 is 100: −1868 + 100 = −1768.
    Key(spin, WXK_PAGEUP, Ctrl);
    EXPECT_DOUBLE_EQ(spin->GetValue(), -1768);
    Key(spin, WXK_NUMPAD_DOWN);
    EXPECT_EQ(spin->GetText(), "-1769");
}

TEST_F(SpinCtrlDblTest, EnterClampsNumbersAndRestoresGarbage)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2, 0.5);
    int entersSeenByParent = 0;
    // The panel counts the Enter events that reach it, which shows the control passes Enter on to
    // its parent.
    m_panel->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++entersSeenByParent; });

    // 12 is above the top, so it is clamped to 10. That is a change from 2, so one event is sent
    // and the field's modified flag is cleared.
    Type(spin, "12");
    Enter(spin);
    EXPECT_EQ(spin->GetText(), "10");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 10);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_updates[0].value, 10);
    EXPECT_EQ(entersSeenByParent, 1);
    EXPECT_FALSE(spin->GetTextCtrl()->IsModified());

    // "1e" cannot be read, so the last good text comes back and no event is sent.
    Type(spin, "1e");
    Enter(spin);
    EXPECT_EQ(spin->GetText(), "10");
    EXPECT_EQ(m_updates.size(), 1u);

    // Clamped onto the value it already has: no event, but the field must
    // not keep showing 12.
    Type(spin, "12");
    Enter(spin);
    EXPECT_EQ(spin->GetText(), "10");
    EXPECT_EQ(m_updates.size(), 1u);

    // Surrounding blanks do not stop the number from being read.
    Type(spin, " 3.5 ");
    Enter(spin);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 3.5);
    EXPECT_EQ(spin->GetText(), "3.5");

    // Losing the focus takes the typed text like Enter does.
    Type(spin, "-4");
    // A focus loss is synthesised on the text field. "-4" is clamped to 0, which is a change from
    // 3.5, so the third event is sent.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, spin->GetId());
    lost.SetEventObject(spin->GetTextCtrl());
    spin->GetTextCtrl()->ProcessWindowEvent(lost);
    EXPECT_EQ(spin->GetText(), "0");
    ASSERT_EQ(m_updates.size(), 3u);
    EXPECT_EQ(m_updates[2].value, 0);
}

TEST_F(SpinCtrlDblTest, TypedTextIsTakenBeforeAStep)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2, 0.5);
    Type(spin, "4");
    // The typed 4 is taken first, and the step then gives 4.5.
    Key(spin, WXK_UP);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 4.5);
    ASSERT_EQ(m_updates.size(), 1u);

    // Out of range text is clamped first; the step beyond the top is refused.
    Type(spin, "50");
    // 50 is clamped to 10, which sends one event. The step past 10 is then refused without a
    // second event, so there are two updates in all.
    Key(spin, WXK_UP);
    EXPECT_EQ(spin->GetText(), "10");
    ASSERT_EQ(m_updates.size(), 2u);
    EXPECT_EQ(m_updates[1].value, 10);

    Type(spin, "3");
    // An arrow click also takes the typed text first: 3 + 0.5.
    Click(spin, true);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 3.5);
}

TEST_F(SpinCtrlDblTest, FormatDecidesTheShownTextAndTheValue)
{
    wxSpinCtrlDbl* general = Make(0, 10, 0, 1);
    // 0.1 + 0.2 is not exactly 0.3 as a double. It shows as "0.3", and GetValue returns exactly
    // 0.3, so the value follows the shown text.
    general->SetValue(0.1 + 0.2);
    EXPECT_EQ(general->GetText(), "0.3");
    EXPECT_EQ(general->GetValue(), 0.3);
    general->SetValue(123456.7);
    EXPECT_EQ(general->GetText(), "0.3");  // refused: outside 0..10
    // With min above max the control has no range, so the next SetValue is accepted.
    general->SetRange(1, 0);
    general->SetValue(123456.7);
    // Automatic digits show six significant digits, so 123456.7 becomes 123457, and the value
    // follows the text.
    EXPECT_EQ(general->GetText(), "123457");
    EXPECT_EQ(general->GetValue(), 123457);

    wxSpinCtrlDbl* oneDigit = Make(0, 10, 2, 0.5, 1);
    // With one digit, 2.5 shows as "3" and the value becomes 3. The next step, 3.5, shows as "4".
    Key(oneDigit, WXK_UP);
    EXPECT_EQ(oneDigit->GetText(), "3");
    EXPECT_EQ(oneDigit->GetValue(), 3);
    Key(oneDigit, WXK_UP);  // 3.5 reads 4, not stuck on an even digit
    EXPECT_EQ(oneDigit->GetText(), "4");

    m_updates.clear();
    wxSpinCtrlDbl* twoDigits = Make(0, 1, 0, 0.001, 2);
    // With two digits, 0.126 shows as "0.13", and the value is re-read from that text.
    twoDigits->SetValue(0.126);
    EXPECT_EQ(twoDigits->GetText(), "0.13");
    EXPECT_EQ(twoDigits->GetValue(), 0.13);
    EXPECT_TRUE(m_updates.empty());  // SetValue sends nothing
}

TEST_F(SpinCtrlDblTest, OnlyOneDoubleFormatIsTaken)
{
    wxSpinCtrlDbl* pressure = Make(0, 2.55, 1.0, 0.01);
    // A format is accepted only as one floating conversion with optional width and precision.
    // Afterwards the text is redrawn with it, so 1.0 shows as "1.00".
    EXPECT_TRUE(pressure->SetFormat("%3.2f"));
    EXPECT_EQ(pressure->GetText(), "1.00");
    Key(pressure, WXK_UP);
    EXPECT_EQ(pressure->GetText(), "1.01");
    EXPECT_DOUBLE_EQ(pressure->GetValue(), 1.01);
    pressure->SetValue(2.55);
    EXPECT_EQ(pressure->GetText(), "2.55");

    // These have no conversion, a non-double or long double conversion, two conversions, a star
    // width, or are left incomplete. Each one is refused.
    for (const char* bad : {"", "abc", "%%", "%s", "%d", "%f %f", "%*f", "%.1Lf", "%", "%5"})
        EXPECT_FALSE(pressure->SetFormat(bad)) << bad;
    // A refused format leaves both the format and the shown text as they were.
    EXPECT_EQ(pressure->GetFormat(), "%3.2f");
    EXPECT_EQ(pressure->GetText(), "2.55");

    // Flags and exponent conversions are also accepted.
    EXPECT_TRUE(pressure->SetFormat("%+.1e"));
    EXPECT_EQ(pressure->GetText(), "+2.6e+00");
}

TEST_F(SpinCtrlDblTest, SetValueKeepsToTheRange)
{
    wxSpinCtrlDbl* temperature = Make(-30, 9, 0, 1);
    EXPECT_TRUE(temperature->HasRange());
    // Out-of-range values, NaN and infinity are all refused, so the initial 0 stays.
    temperature->SetValue(10);
    temperature->SetValue(-31);
    temperature->SetValue(std::numeric_limits<double>::quiet_NaN());
    temperature->SetValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(temperature->GetText(), "0");
    EXPECT_EQ(temperature->GetValue(), 0);
    // The range ends are themselves accepted.
    temperature->SetValue(-30);
    EXPECT_EQ(temperature->GetText(), "-30");

    // Min 5 above max 1 means no range: InRange holds for any number, and SetValue accepts
    // anything.
    wxSpinCtrlDbl* open = Make(5, 1, 0, 1);
    EXPECT_FALSE(open->HasRange());
    EXPECT_TRUE(open->InRange(-1e300));
    open->SetValue(1e6);
    // Automatic digits write a million in exponent form.
    EXPECT_EQ(open->GetText(), "1e+06");
    open->SetValue(-7);
    EXPECT_EQ(open->GetValue(), -7);
    // SetValue never sends an update, even on this second control.
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(SpinCtrlDblTest, ArrowsStepThroughZeroAndStopAtTheEnds)
{
    wxSpinCtrlDbl* temperature = Make(-30, 9, 0, 1);
    std::vector<wxString> shown;
    // This handler is bound after Make's, so it runs first. Its Skip lets Make's recorder still
    // see the event.
    temperature->Bind(wxEVT_SPINCTRL, [&](wxSpinEvent& event) {
        shown.push_back(event.GetString());
        event.Skip();
    });
    for (int i = 0; i < 3; ++i)
        Click(temperature, false);
    for (int i = 0; i < 5; ++i)
        Click(temperature, true);
    // Three steps down and five up from 0. Passing zero shows "0", not "-0".
    const std::vector<wxString> expected = {"-1", "-2", "-3", "-2", "-1", "0", "1", "2"};
    EXPECT_EQ(shown, expected);

    temperature->SetValue(9);
    const size_t before = m_updates.size();
    Click(temperature, true);
    EXPECT_EQ(temperature->GetValue(), 9);
    temperature->SetValue(-30);
    Click(temperature, false);
    EXPECT_EQ(temperature->GetValue(), -30);
    // Unlike the keys, which still send an event at a range end, an arrow at a range end neither
    // moves nor reports.
    EXPECT_EQ(m_updates.size(), before);  // at a range end an arrow does nothing

    wxSpinCtrlDbl* tenths = Make(-1, 1, 0.3, 0.1);
    shown.clear();
    tenths->Bind(wxEVT_SPINCTRL, [&](wxSpinEvent& event) {
        shown.push_back(event.GetString());
        event.Skip();
    });
    for (int i = 0; i < 5; ++i)
        Click(tenths, false);
    // 0.3 − 0.1 is not exactly 0.2 in binary, and repeated steps do not land on exactly 0. The
    // shown text stays on tenths all the same.
    const std::vector<wxString> tenthsExpected = {"0.2", "0.1", "0", "-0.1", "-0.2"};
    EXPECT_EQ(shown, tenthsExpected);
}

TEST_F(SpinCtrlDblTest, HeldArrowRepeatsUntilReleased)
{
    wxSpinCtrlDbl* rpm = Make(0, 100000, 0, 100);
    wxSpinArrows* arrows = rpm->GetSpinButton();
    // The press steps once at once; the repeat then adds the further steps.
    Mouse(arrows, wxEVT_LEFT_DOWN, true);
    EXPECT_EQ(rpm->GetValue(), 100);
    // GetPressed reports 1 while the upper arrow is held and 0 once nothing is.
    EXPECT_EQ(arrows->GetPressed(), 1);
    // This waits for at least three more steps from the repeat.
    EXPECT_TRUE(guitest::WaitFor([&] { return rpm->GetValue() >= 400; }));
    Mouse(arrows, wxEVT_LEFT_UP, true);
    EXPECT_EQ(arrows->GetPressed(), 0);
    EXPECT_FALSE(arrows->IsRepeating());

    const double top = rpm->GetValue();
    Mouse(arrows, wxEVT_LEFT_DOWN, false);
    // The lower arrow steps down at once, in the same way.
    EXPECT_EQ(rpm->GetValue(), top - 100);
    EXPECT_TRUE(guitest::WaitFor([&] { return rpm->GetValue() <= top - 300; }));
    // Sliding off the arrows stops the repeat too.
    Mouse(arrows, wxEVT_LEAVE_WINDOW, false);
    EXPECT_FALSE(arrows->IsRepeating());
    EXPECT_EQ(arrows->GetPressed(), 0);

    // A disabled control does not step.
    rpm->Disable();
    const double now = rpm->GetValue();
    Click(rpm, true);
    EXPECT_EQ(rpm->GetValue(), now);
}

TEST_F(SpinCtrlDblTest, UpdateEventRoundsToTheNearestInt)
{
    // Halves round away from zero in both directions.
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(2.5), 3);
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(2.4), 2);
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(-2.5), -3);
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(-2.7), -3);
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(-2.2), -2);
    // Values beyond the int range saturate at INT_MAX or INT_MIN, and NaN gives 0.
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(1e12), INT_MAX);
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(-1e12), INT_MIN);
    EXPECT_EQ(wxSpinCtrlDbl::RoundToInt(std::nan("")), 0);

    // The control has no range, so the values below are accepted.
    wxSpinCtrlDbl* open = Make(1, 0, 0, 1);
    open->SetValue(-3.5);
    // −3.5 + 1 = −2.5 is reported as −3 (rounding away from zero), with the text "-2.5".
    Key(open, WXK_UP);
    open->SetValue(3e9);
    // 3e9 + 1 does not fit in an int, so the position saturates at INT_MAX.
    Key(open, WXK_UP);
    ASSERT_EQ(m_updates.size(), 2u);
    EXPECT_EQ(m_updates[0].value, -3);
    EXPECT_EQ(m_updates[0].text, "-2.5");
    EXPECT_EQ(m_updates[1].value, INT_MAX);
}

TEST_F(SpinCtrlDblTest, OtherKeysRestoreNavigateOrAreFiltered)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2, 0.5);
    Type(spin, "7");
    // Space is consumed. It throws away the typed 7, brings back 2 and clears the modified flag,
    // without an event.
    EXPECT_TRUE(Key(spin, WXK_SPACE));
    EXPECT_EQ(spin->GetText(), "2");
    EXPECT_FALSE(spin->GetTextCtrl()->IsModified());
    EXPECT_TRUE(m_updates.empty());

#ifdef wxHAS_NATIVE_TAB_TRAVERSAL
    // Tab is left to the toolkit, which moves the focus natively.
    EXPECT_FALSE(Key(spin, WXK_TAB));
    EXPECT_FALSE(Key(spin, WXK_TAB, Shift));
#else
    // Without native traversal, the control sends navigation events to its parent.
    std::vector<wxNavigationKeyEvent> navigation;
    m_panel->Bind(wxEVT_NAVIGATION_KEY,
                  [&](wxNavigationKeyEvent& event) { navigation.push_back(event); });
    Key(spin, WXK_TAB);
    Key(spin, WXK_TAB, Shift);
    Key(spin, WXK_TAB, Ctrl);
    ASSERT_EQ(navigation.size(), 3u);
    // Tab goes forward and Shift+Tab backward. Ctrl+Tab asks for a window change. The focus named
    // is the spin control, not its text field.
    EXPECT_TRUE(navigation[0].GetDirection());
    EXPECT_EQ(navigation[0].GetCurrentFocus(), spin);
    EXPECT_FALSE(navigation[1].GetDirection());
    EXPECT_TRUE(navigation[2].IsWindowChange());
#endif
    EXPECT_EQ(spin->GetText(), "2");

    // Digits, signs and exponents reach the field; letters and commas do not.
    EXPECT_FALSE(Key(spin, '5'));
    EXPECT_FALSE(Key(spin, '-'));
    EXPECT_FALSE(Key(spin, 'e'));
    EXPECT_TRUE(Key(spin, 'x'));
    EXPECT_TRUE(Key(spin, ','));
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(SpinCtrlDblTest, SetValueStringTakesNumbersOrForcedText)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2, 0.5);
    // A readable string sets the value.
    spin->SetValueString("7.5");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7.5);
    // An unreadable string is refused unless forced.
    spin->SetValueString("abc");
    EXPECT_EQ(spin->GetText(), "7.5");
    // Forced text is shown as it is, but the value stays 7.5.
    spin->SetValueString("abc", true);
    EXPECT_EQ(spin->GetText(), "abc");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7.5);
    spin->SyncSpinToText(true, false);  // unreadable, not forced: left alone
    EXPECT_EQ(spin->GetText(), "abc");
    // Enter cannot read "abc", so it brings back 7.5. The value did not change, so no event is
    // sent.
    Enter(spin);
    EXPECT_EQ(spin->GetText(), "7.5");
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(SpinCtrlDblTest, PartsAreLaidOutAtThePageSize)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 0, 1);
    // The arrows sit at the right, at full height, and the text field fills the rest from the left
    // edge.
    EXPECT_EQ(spin->GetSize(), wxSize(60, 20));
    const wxRect arrows = spin->GetSpinButton()->GetRect();
    const wxRect text = spin->GetTextCtrl()->GetRect();
    EXPECT_GT(arrows.width, 5);
    EXPECT_LE(arrows.width, 20);
    EXPECT_EQ(arrows.height, 20);
    EXPECT_EQ(arrows.x, 60 - arrows.width);
    EXPECT_EQ(text, wxRect(0, 0, 60 - arrows.width, 20));

    // Only the width changes (−1 keeps the rest). The text field takes the extra width, and the
    // arrows keep their width but move right.
    spin->SetSize(-1, -1, 90, -1);
    EXPECT_EQ(spin->GetSize(), wxSize(90, 20));
    EXPECT_EQ(spin->GetTextCtrl()->GetSize(), wxSize(90 - arrows.width, 20));
    EXPECT_EQ(spin->GetSpinButton()->GetPosition(), wxPoint(90 - arrows.width, 0));

    // With the default size, the control takes its best size.
    wxSpinCtrlDbl* natural = Make(0, 10, 0, 1, -1, wxDefaultSize);
    EXPECT_EQ(natural->GetSize(), natural->GetBestSize());
    EXPECT_GE(natural->GetSize().x, 20);
    EXPECT_GE(natural->GetSize().y, 10);
}

TEST_F(SpinCtrlDblTest, ColoursAndFontGoToTheText)
{
    wxSpinCtrlDbl* spin = Make(0, 2.55, 0.6, 0.01);
    // Colours and font set on the control are checked on its text field.
    spin->SetForegroundColour(*wxGREEN);
    spin->SetBackgroundColour(*wxBLACK);
    wxFont font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold().FaceName("Tahoma"));
    spin->SetFont(font);
    EXPECT_EQ(spin->GetTextCtrl()->GetForegroundColour(), *wxGREEN);
    EXPECT_EQ(spin->GetTextCtrl()->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(spin->GetTextCtrl()->GetFont().GetPointSize(), 9);
    EXPECT_EQ(spin->GetTextCtrl()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(SpinCtrlDblTest, EitherPartMayGoFirst)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2, 0.5);
    // The text field is deleted before the control. GetTextCtrl then returns null.
    delete spin->GetTextCtrl();
    EXPECT_EQ(spin->GetTextCtrl(), nullptr);
    // With no text field, these calls change nothing: the value stays 2 and the text reads empty.
    spin->SetValue(5);
    spin->SetValueString("6", true);
    spin->SyncSpinToText(true, true);
    EXPECT_EQ(spin->GetValue(), 2);
    EXPECT_EQ(spin->GetText(), "");
    delete spin;

    wxSpinCtrlDbl* other = Make(0, 10, 2, 0.5);
    wxSpinCtrlDblTextCtrl* text = other->GetTextCtrl();
    EXPECT_EQ(text->GetOwner(), other);
    // Deleting the control also deletes its text field.
    delete other;  // takes its text field along; nothing is called back
}

// --- Locale ---

// Switches LC_NUMERIC to a German locale (decimal comma) for the scope. When
// none is installed it compiles one from the system's locale sources into a
// private folder, which needs localedef and the "locales" package's sources.
class GermanNumbers
{
public:
    GermanNumbers()
    {
        // A null name only queries the current setting. It is saved so the destructor can restore
        // it, with "C" used when nothing was returned.
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = current ? current : "C";
        // These are the usual spellings of an installed German locale.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                m_active = true;
                return;
            }
        }
        // The folder is removed when the process ends, even if it is killed. An empty path means
        // no folder, and the locale then stays inactive.
        m_folder = testproc::MakeScratchFolder("quenvar-locale");
        if (m_folder.empty())
            return;
        // The locale is compiled into the scratch folder, with the path quoted for the shell and
        // all output discarded.
        const std::string command = "localedef -i de_DE -f UTF-8 '" + m_folder +
                                    "/de_DE.UTF-8' >/dev/null 2>&1";
        // A nonzero exit, such as a missing localedef or missing sources, leaves the locale
        // inactive, so the test skips.
        if (std::system(command.c_str()) != 0)
            return;
        // LOCPATH makes glibc look for locales in the scratch folder first.
        setenv("LOCPATH", m_folder.c_str(), 1);
        // The locale counts as active only if the compiled one now loads.
        m_active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~GermanNumbers()
    {
        // The saved locale is restored before LOCPATH and the folder go.
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (!m_folder.empty()) {
            unsetenv("LOCPATH");
            std::error_code ignored;
            // The error_code overload reports failure instead of throwing from a destructor.
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    bool Active() const { return m_active; }

private:
    std::string m_previous;
    std::string m_folder;
    // This is true only when LC_NUMERIC was switched to a German locale.
    bool m_active = false;
};

TEST_F(SpinCtrlDblTest, GermanLocaleStillReadsAndShowsThePoint)
{
    GermanNumbers german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale (install locales-all, or locales with localedef)";
    // The probe checks that C formatting really writes a comma. Without that check, the test could
    // pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale does not use a decimal comma";

    wxSpinCtrlDbl* spin = Make(0, 10, 1.5, 0.25);
    // The control still shows a point, whatever LC_NUMERIC says.
    EXPECT_EQ(spin->GetText(), "1.5");
    Key(spin, WXK_UP);
    EXPECT_EQ(spin->GetText(), "1.75");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 1.75);
    // Typed text with a point is read correctly, giving the second update.
    Type(spin, "2.25");
    Enter(spin);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.25);
    ASSERT_EQ(m_updates.size(), 2u);
    EXPECT_EQ(m_updates[1].text, "2.25");
    EXPECT_TRUE(spin->SetFormat("%3.2f"));
    // A user format is also written with a point.
    EXPECT_EQ(spin->GetText(), "2.25");
    // "0.6" is read with a point and shown with two decimals.
    spin->SetValueString("0.6");
    EXPECT_EQ(spin->GetText(), "0.60");
}
}
