// The settings page: what each control sends, the refresh, values no
// control can show, the gate, Escape and typing.

#include "SettingsFixture.h"

#include <functional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include "IdleCar.h"
#include "MyApp.h"
#include "qiliangxianshi.h"

using namespace settingstest;
using P = PanelCS;

namespace
{
// An empty string stands for "no tooltip", which the tests read as "not marked".
wxString Tip(wxWindow* window)
{
    return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
}
}

// Each case starts from Ready, zeroes the axis-redraw counter, makes one edit, and compares the
// whole queue with the listed frames. An edit therefore must queue exactly those frames in that
// order, and nothing when none are listed.
TEST_F(SettingsTest, EachEditSendsOneValueOnTheWiresStep)
{
    struct Case
    {
        const char* name;
        std::function<void(P*)> edit;
        Frames frames;
        // A value of -1 skips the text checks for choice, check box and radio cases.
        int spin;          // typed into, or -1
        const char* shown; // its text afterwards
        int axisRedraws;
    };
    // Choice cases expect no axis redraw unless told otherwise. Only the engine-type cases pass 1.
    auto choose = [](const char* name, P::ChoiceIndex index, int row, Frames frames, int axis = 0) {
        return Case{name, [=](P* page) { Choose(page->GetChoice(index), row); }, frames, -1, nullptr, axis};
    };
    // Typed, then Enter.
    auto type = [](const char* name, P::SpinIndex index, const char* typed, Frames frames, const char* shown) {
        // Typed text is committed with Enter; focus loss is covered in the retyping test.
        auto edit = [=](P* page) {
            Type(page->GetSpin(index)->GetTextCtrl(), typed);
            PressEnter(page->GetSpin(index)->GetTextCtrl());
        };
        // The spin index doubles as the case's spin field, so the loop checks that spin's text
        // afterwards.
        return Case{name, edit, frames, index, shown, 0};
    };
    // Typed values are brought onto the wire's step before they are shown and sent. For example,
    // 1499 ms shows 1490 and sends 149, and switch rpm 1550 shows 1500 and sends 15. Switch rpm 60
    // shows 100 and sends 1, and switch time 0.7 shows 0.5 and sends {0, 1}. Typing -5 sends 0xFB,
    // its two's-complement byte. Typing 1099 rpm shows 1000, the value already loaded, so nothing
    // is queued.
    const Case cases[] = {
        choose("cylinders row 7", P::CHOICE_CYLINDERS, 7, {Frame(27, {7})}),
        choose("ignition coils row 6", P::CHOICE_IGNITION_COILS, 6, {Frame(10, {6})}),
        choose("rpm signal 12 V", P::CHOICE_RPM_SIGNAL, 1, {Frame(23, {1})}),
        choose("boosted engine", P::CHOICE_ENGINE_TYPE, 1, {Frame(33, {1})}, 1),
        choose("naturally aspirated", P::CHOICE_ENGINE_TYPE, 0, {Frame(33, {0})}, 1),
        choose("injector type 9 after 5", P::CHOICE_INJECTOR_TYPE, 1, {Frame(14, {9}), Frame(48, {35})}),
        type("switch time 2.5 s", P::SPIN_SWITCH_TIME, "2.5", {Frame(34, {0, 5})}, "2.5"),
        type("switch time 0.7 s", P::SPIN_SWITCH_TIME, "0.7", {Frame(34, {0, 1})}, "0.5"),
        type("gas fault time 1499 ms", P::SPIN_GAS_FAULT_TIME, "1499", {Frame(31, {149})}, "1490"),
        type("working pressure 1.25 bar", P::SPIN_WORK_PRESSURE, "1.25", {Frame(43, {125})}, "1.25"),
        type("minimum pressure 0.29 bar", P::SPIN_MIN_PRESSURE, "0.29", {Frame(30, {29})}, "0.29"),
        type("switch rpm 1550", P::SPIN_SWITCH_RPM, "1550", {Frame(9, {15})}, "1500"),
        type("switch rpm 60", P::SPIN_SWITCH_RPM, "60", {Frame(9, {1})}, "100"),
        type("switch temperature 50", P::SPIN_SWITCH_TEMPERATURE, "50", {Frame(15, {50})}, "50"),
        type("cylinder switch-over 1499 ms", P::SPIN_CYLINDER_SWITCH_DELAY, "1499", {Frame(35, {149})}, "1490"),
        type("lowest gas temperature -5", P::SPIN_MIN_GAS_TEMPERATURE, "-5", {Frame(55, {0xFB})}, "-5"),
        type("lowest rpm on gas 1250", P::SPIN_MIN_GAS_RPM, "1250", {Frame(54, {12})}, "1200"),
        type("highest rpm on gas 6500", P::SPIN_MAX_GAS_RPM, "6500", {Frame(17, {65})}, "6500"),
        type("what the ECU has already", P::SPIN_SWITCH_RPM, "1099", {}, "1000"),
        {"gas switch time ticked", [](P* page) { page->GetGasSwitchTimeCheck()->SetValue(true);
                                                 Click(page->GetGasSwitchTimeCheck(), wxEVT_CHECKBOX); },
         {Frame(46, {1})}, -1, nullptr, 0},
        {"CNG", [](P* page) { page->GetCngRadio()->SetValue(true);
                              Click(page->GetCngRadio(), wxEVT_RADIOBUTTON); },
         {Frame(51, {1})}, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready();
        // Zeroed after Ready so that only redraws caused by the edit are counted.
        m_page->m_axisRedraws = 0;
        c.edit(m_page);
        EXPECT_EQ(Queued(), c.frames);
        EXPECT_EQ(m_page->m_axisRedraws, c.axisRedraws);
        if (c.spin >= 0) {
            EXPECT_EQ(SpinText(static_cast<P::SpinIndex>(c.spin))->GetValue(), c.shown);
            // After a commit the field must no longer count as typed-in. Otherwise a later refresh
            // would leave it alone, as it does for uncommitted typing.
            EXPECT_FALSE(SpinText(static_cast<P::SpinIndex>(c.spin))->IsModified());
        }
    }
}

TEST_F(SettingsTest, RefreshSetsEveryControlAndSendsNothing)
{
    ParamPayloadBuilder frame = BaseFrame();
    // The injector code 9 maps to row 1 of the injector choice, as the value-by-value test also
    // shows.
    frame.EngineFlags(true, true).InjectorCode(9).FuelFlags(true, true);
    Ready(frame);
    // Loading a frame only fills the controls; it queues nothing and redraws no axis.
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(m_page->m_axisRedraws, 0);

    std::vector<int> rows;
    for (int i = 0; i < P::CHOICE_COUNT; ++i)
        rows.push_back(m_page->GetChoice(static_cast<P::ChoiceIndex>(i))->GetSelection());
    // Cylinders, engine, coils, rpm signal, injector, then the sensors as cached.
    EXPECT_EQ(rows, (std::vector<int>{1, 1, 2, 1, 1, 1, 4, 3, 2}));
    std::vector<wxString> texts;
    for (int i = 0; i < P::SPIN_COUNT; ++i)
        texts.push_back(SpinText(static_cast<P::SpinIndex>(i))->GetValue());
    // Spin texts are listed in spin-index order. The two pressures are shown with two decimals.
    EXPECT_EQ(texts, (std::vector<wxString>{"5", "500", "6000", "200", "35", "1000", "30", "300", "1.20", "0.80"}));
    EXPECT_TRUE(m_page->GetCngRadio()->GetValue());
    EXPECT_FALSE(m_page->GetLpgRadio()->GetValue());
    EXPECT_TRUE(m_page->GetGasSwitchTimeCheck()->GetValue());
    // An empty notice label means no value was out of range.
    EXPECT_TRUE(m_page->GetNotice()->GetLabel().empty());
}

TEST_F(SettingsTest, HostileFrameMarksWhatNoControlCanShowAndSendsNothing)
{
    ParamPayloadBuilder frame = BaseFrame();
    // Cylinder code 9, coil count 7 and injector code 7 match no row. Switch rpm 8000 lies above
    // the spin's range and -10 °C below it.
    frame.CylinderCode(9).IgnitionCoils(7).SwitchRpm(8000).SwitchTemperature(-10).InjectorCode(7);
    frame.Sensors(4, 0, 5, 1);
    Ready(frame);
    EXPECT_TRUE(Queued().empty());

    const wxString notice = m_page->GetNoticeText();
    const struct
    {
        P::ChoiceIndex index;
        const char* raw;
    } choices[] = {{P::CHOICE_CYLINDERS, "9"}, {P::CHOICE_IGNITION_COILS, "7"}, {P::CHOICE_INJECTOR_TYPE, "7"},
                   {P::CHOICE_GAS_PRESSURE_SENSOR, "5"}, {P::CHOICE_REDUCER_TEMP_SENSOR, "4"}};
    // Each unmatched choice is left with no selection and a tooltip ending in the raw value. Its
    // label turns red, and the notice gains a "label = raw" line.
    for (const auto& c : choices) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(m_page->GetChoice(c.index)->GetSelection(), wxNOT_FOUND);
        EXPECT_TRUE(Tip(m_page->GetChoice(c.index)).EndsWith(c.raw));
        EXPECT_EQ(m_page->GetChoiceLabel(c.index)->GetForegroundColour(), wxColour(200, 0, 0));
        EXPECT_TRUE(notice.Contains(m_page->GetChoiceLabel(c.index)->GetLabel() + " = " + c.raw)) << notice;
    }
    // Held to the range, marked with the ECU's value.
    EXPECT_EQ(SpinText(P::SPIN_SWITCH_RPM)->GetValue(), "7000");
    // The spin is clamped to its top, 7000, while its tooltip keeps the ECU's 8000. The
    // temperature is clamped up to 15, and the notice keeps -10.
    EXPECT_TRUE(Tip(m_page->GetSpin(P::SPIN_SWITCH_RPM)).EndsWith("8000"));
    EXPECT_EQ(SpinText(P::SPIN_SWITCH_TEMPERATURE)->GetValue(), "15");
    EXPECT_TRUE(notice.Contains(L"切换温度 = -10")) << notice;

    // Choosing a valid row sends it and removes that choice's mark.
    Choose(m_page->GetChoice(P::CHOICE_CYLINDERS), 3);
    EXPECT_EQ(Queued(), (Frames{Frame(27, {3})}));
    EXPECT_TRUE(Tip(m_page->GetChoice(P::CHOICE_CYLINDERS)).empty());
    // A frame with nothing out of range clears the notice.
    Load(BaseFrame());
    EXPECT_TRUE(m_page->GetNotice()->GetLabel().empty());
}

// Applied in turn, the first to a fresh cache: code 12 kept the last type
// unmarked, or showed 0; byte 255 read as 2.5500000000000003 bar.
TEST_F(SettingsTest, EveryValueIsShownAsSentOrMarkedWithIt)
{
    const wxString injector = L"ECU的值超出范围：\n燃气喷嘴类型 = ";
    // The frames are loaded in sequence onto the same page. Code 12 matches no row; code 9 gives
    // row 1 and clears the notice; code 12 again must be marked again. Code 255 is marked too, and
    // code 5 gives row 0 with 2.55 bar shown as "2.55".
    const struct { unsigned char code; double bar; int row; wxString notice; } frames[] = {
        {12, 1.2, wxNOT_FOUND, injector + "12"}, {9, 1.2, 1, ""}, {12, 1.2, wxNOT_FOUND, injector + "12"},
        {0xFF, 1.2, wxNOT_FOUND, injector + "255"}, {5, 2.55, 0, ""}};
    for (const auto& f : frames) {
        ParamPayloadBuilder frame = BaseFrame();
        Load(frame.InjectorCode(f.code).Pressures(f.bar, f.bar));
        EXPECT_EQ(m_page->GetChoice(P::CHOICE_INJECTOR_TYPE)->GetSelection(), f.row) << int(f.code);
        EXPECT_EQ(m_page->GetNoticeText(), f.notice) << int(f.code);
        // Pressure is expected as printf "%.2f" of the bar value, so a floating-point tail never
        // shows.
        EXPECT_EQ(SpinText(P::SPIN_WORK_PRESSURE)->GetValue(), wxString::Format("%.2f", f.bar));
    }
}

// What sim_ecu --idle-car reports is a sound car: nothing on the page is red.
TEST_F(SettingsTest, SimulatedIdleCarShowsNothingOutOfRange)
{
    const IdleCar::Bytes payload = IdleCar().ParameterPayload();
    // The payload goes straight through the controller, the same way a received frame does. The
    // controller must accept its length.
    ASSERT_TRUE(theController->ApplyParameters(payload.data(), payload.size()));
    EXPECT_TRUE(m_page->GetNoticeText().empty()) << m_page->GetNoticeText();
    for (int i = 0; i < P::CHOICE_COUNT; ++i)
        EXPECT_NE(m_page->GetChoice(static_cast<P::ChoiceIndex>(i))->GetSelection(), wxNOT_FOUND) << i;
}

TEST_F(SettingsTest, EditableOnlyWithParametersAndLiveData)
{
    const std::vector<wxWindow*> editable = {
        m_page->GetChoice(P::CHOICE_CYLINDERS), m_page->GetChoice(P::CHOICE_INJECTOR_TYPE),
        m_page->GetSpin(P::SPIN_SWITCH_RPM),   m_page->GetSpin(P::SPIN_MIN_PRESSURE),
        m_page->GetGasSwitchTimeCheck(),       m_page->GetCngRadio(),
        m_page->GetGasLevelButton(),           m_page->GetInjectorsButton()};
    auto enabled = [&]() {
        // Enable states come from update-UI handlers, so they are run before the states are read.
        UpdateUI(m_page);
        std::vector<bool> states;
        for (wxWindow* w : editable)
            states.push_back(w->IsEnabled());
        return states;
    };
    const std::vector<bool> none(editable.size(), false);
    // Not const: the injectors button is last in the list, and its expectation flips later.
    std::vector<bool> all(editable.size(), true);

    EXPECT_EQ(enabled(), none) << "before any frame";
    GoLive(true);
    // Live data alone is not enough; the parameters must also have been read.
    EXPECT_EQ(enabled(), none) << "live data but no parameters";
    Load(BaseFrame());
    EXPECT_EQ(enabled(), all);
    EXPECT_TRUE(Tip(m_page->GetInjectorsButton()).empty());
    GoLive(false);
    // On petrol only the injectors button turns off, and it gets a tooltip giving the reason.
    all.back() = false;
    EXPECT_EQ(enabled(), all) << "injector corrections only on gas";
    EXPECT_FALSE(Tip(m_page->GetInjectorsButton()).empty()) << "and the button says why";
    // Calibrating disables every listed control. The flag is cleared before the link-reset case so
    // that case is tested alone.
    theController->m_calibrating = 1;
    EXPECT_EQ(enabled(), none) << "calibrating";
    theController->m_calibrating = 0;
    theController->ResetLink();
    EXPECT_EQ(enabled(), none) << "after a link reset";
    // The gas pressure sensor choice stays disabled even with parameters and live data loaded.
    EXPECT_FALSE(m_page->GetChoice(P::CHOICE_GAS_PRESSURE_SENSOR)->IsEnabled()) << "shown, never chosen";
}

TEST_F(SettingsTest, DisabledWhenTheLinkIsLost)
{
    Ready();
    // The link is marked lost and not connected while the parameters from Ready stay cached. The
    // controls must still turn off.
    theController->m_linkLost = 1;
    theController->m_connected = 0;
    UpdateUI(m_page);
    EXPECT_FALSE(m_page->GetSpin(P::SPIN_SWITCH_RPM)->IsEnabled());
    EXPECT_FALSE(m_page->GetGasLevelButton()->IsEnabled());
    // The gas level dialog gets its own update-UI run, because its sliders live in a separate
    // window.
    UpdateUI(m_page->GetGasLevelDialog());
    EXPECT_FALSE(m_page->GetGasLevelDialog()->GetSlider(0)->IsEnabled());
}

TEST_F(SettingsTest, EscapeBringsBackTheEcusValueAndTypingSurvivesARefresh)
{
    Ready();
    wxTextCtrl* rpm = SpinText(P::SPIN_SWITCH_RPM);
    Type(rpm, "3000");
    PressKey(rpm, WXK_ESCAPE);
    // Ready loaded 1000 rpm, and Escape must restore that rather than whatever the control held
    // when it was created.
    EXPECT_EQ(rpm->GetValue(), "1000") << "not the creation value";
    // The up arrow steps from 1000 to 1100 and sends 11 at once. Escape afterwards shows the 1100
    // just sent and queues nothing.
    PressKey(rpm, WXK_UP);
    EXPECT_EQ(Queued(), (Frames{Frame(9, {11})}));
    theController->m_requestQueue.clear();
    PressKey(rpm, WXK_ESCAPE);
    EXPECT_EQ(rpm->GetValue(), "1100");
    EXPECT_TRUE(Queued().empty());

    // The typed 1300 is not committed, so the loaded 1200 must not overwrite it. Other spins, such
    // as the max gas rpm, still take the new frame.
    Type(rpm, "1300");
    ParamPayloadBuilder frame = BaseFrame();
    frame.SwitchRpm(1200).MaxGasRpm(6500);
    Load(frame);
    EXPECT_EQ(rpm->GetValue(), "1300");
    EXPECT_EQ(SpinText(P::SPIN_MAX_GAS_RPM)->GetValue(), "6500");
    EXPECT_TRUE(Queued().empty());
    LoseFocus(rpm);
    // The focus loss commits the typed 1300, which goes out as 13.
    EXPECT_EQ(Queued(), (Frames{Frame(9, {13})}));
}

TEST_F(SettingsTest, RetypingTheShownValueLeavesTheFieldFollowingTheEcu)
{
    const struct
    {
        const char* how;
        void (*commit)(wxTextCtrl*);
    } cases[] = {{"Enter", PressEnter}, {"focus loss", [](wxTextCtrl* text) { LoseFocus(text); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Ready();
        wxTextCtrl* rpm = SpinText(P::SPIN_SWITCH_RPM);
        Type(rpm, "1000");
        c.commit(rpm);
        // The typed value equals the shown one, so nothing goes out. The field must also stop
        // counting as typed-in, or the next frame's 1200 would be kept out.
        EXPECT_TRUE(Queued().empty()) << "the ECU has it already";
        ParamPayloadBuilder frame = BaseFrame();
        frame.SwitchRpm(1200);
        Load(frame);
        EXPECT_EQ(rpm->GetValue(), "1200");
    }
}

// The program has idle time refresh the buttons' states at most every 100 ms:
// they must still follow the ECU with no explicit refresh.
TEST_F(SettingsTest, IdleTimeStillFollowsTheFuelWithTheProgramsToolkitSettings)
{
    // TuneToolkit changes process-wide update-UI settings. The end of the test puts the interval
    // and mode back so later tests run with the defaults.
    MyApp::TuneToolkit();
    wxWindow* frame = m_page->GetParent();
    const bool wasShown = frame->IsShown();
    frame->Show();
    Ready();
    wxWindow* injectors = m_page->GetInjectorsButton();
    // Gas, petrol, gas: each change is polled for without calling UpdateUI, so only idle-time
    // updates can move the button. Its tooltip is empty only on gas.
    for (const bool onGas : {true, false, true}) {
        GoLive(onGas);
        EXPECT_TRUE(guitest::WaitFor([&] { return injectors->IsEnabled() == onGas; }))
            << (onGas ? "on gas" : "on petrol");
        EXPECT_EQ(Tip(injectors).empty(), onGas);
    }
    // Each range the page enables follows the link, the first and last of it.
    for (const bool online : {false, true}) {
        // Going offline and back online must disable and re-enable each control, including the
        // first and last of the page's id range.
        theController->m_online = online;
        for (const int id : {PanelCS::ID_CYLINDERS, PanelCS::ID_ENGINE_TYPE, PanelCS::ID_SWITCH_TEMPERATURE,
                             PanelCS::ID_GAS_SWITCH_TIME, PanelCS::ID_FUEL_LPG, PanelCS::ID_MIN_PRESSURE}) {
            wxWindow* control = m_page->FindWindow(id);
            // The null check fails the case instead of crashing when an id finds no window.
            EXPECT_TRUE(control && guitest::WaitFor([&] { return control->IsEnabled() == online; })) << id << online;
        }
    }
    frame->Show(wasShown);
    wxUpdateUIEvent::SetUpdateInterval(0);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_ALL);
}
