/*
 * Tests the serial-port picker dialog against a fake sysfs tty tree built in a scratch folder.
 * SerialPortList reads that tree and maps each name under /dev, FillPortList shows the result with
 * a preselected row, and the connect button decides what ShowModal returns. Each test gets a fresh
 * tree and a fresh dialog. TearDown destroys the dialog, flushes pending events and fails the test
 * if any wx assertion fired in the meantime. Modal runs are driven by a click queued with
 * CallAfter, so the click lands inside ShowModal's own loop, with a timer that ends a loop the
 * click failed to end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/timer.h>

#include "ChildProcess.h"
#include "Controller.h"
#include "GuiTest.h"
#include "SerialPortDialog.h"
#include "Screenshot.h"
#include "SerialPortList.h"

namespace fs = std::filesystem;

namespace
{
// A fake /sys/class/tty: three real ports, an empty UART slot and a console.
class FakeSysfs
{
public:
    FakeSysfs()
    {
        // An empty path means the folder could not be made; throwing here fails the fixture before
        // any test body runs.
        m_root = testproc::MakeScratchFolder("quenvar-ports");
        if (m_root.empty())
            throw std::runtime_error("cannot make a temporary folder");
        // Ports are made in the order USB0, S1, S0, ACM0, but the listing test expects ACM0, S1,
        // USB0. The rows therefore come out sorted, with ttyS0 and tty0 left out.
        Port("ttyUSB0", -1);
        Port("ttyS1", 4);
        // A type of 0 is written as a file; the listing drops this port, while ports with no type
        // file at all are kept.
        Port("ttyS0", 0); // no chip in the slot
        Port("ttyACM0", -1);
        // tty0 gets no device subfolder, and no test expects it among the rows.
        fs::create_directories(m_root / "tty0"); // a console: no device link
    }
    ~FakeSysfs() { fs::remove_all(m_root); }

    std::string Root() const { return m_root.string(); }

private:
    // Every port gets a device subfolder. A type file holding the number and a newline is written
    // only for a non-negative type, so -1 means no type file.
    void Port(const std::string& name, int type)
    {
        fs::create_directories(m_root / name / "device");
        if (type >= 0)
            std::ofstream(m_root / name / "type") << type << "\n";
    }

    // Scratch root; the whole tree under it is removed when the fixture is destroyed.
    fs::path m_root;
};

class SerialPortDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The assertion count is taken before the dialog exists, so anything the dialog's
        // construction asserts also counts against the test.
        m_assertions = guitest::AssertionCount();
        m_dialog = new SerialPortDialog(nullptr, wxID_ANY, L"选择端口", wxPoint(20, 32));
    }
    void TearDown() override
    {
        m_dialog->Destroy();
        // Pending events run before the comparison, so an assertion raised while the dialog is
        // torn down is still counted.
        guitest::ProcessPendingEvents();
        EXPECT_EQ(m_assertions, guitest::AssertionCount());
    }

    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        // Rows are read back in the choice's own order, so the comparisons also check the sort.
        for (unsigned i = 0; i < m_dialog->GetPortList()->GetCount(); ++i)
            rows.push_back(m_dialog->GetPortList()->GetString(i));
        return rows;
    }

    // Runs the dialog modally and presses its connect button from inside the
    // modal loop; a fallback timer ends a loop the button failed to end.
    int RunAndConnect()
    {
        wxTimer fallback;
        // Fires only if the dialog is still modal after 5 s. It then ends the loop with
        // wxID_ABORT, so a broken button shows up as a wrong result instead of a hung test.
        fallback.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_dialog->IsModal())
                m_dialog->EndModal(wxID_ABORT);
        });
        fallback.StartOnce(5000);
        // CallAfter defers the click until ShowModal's loop handles it, so the button is pressed
        // while the dialog is modal. The click carries the button as its event object, as a real
        // press would.
        wxTheApp->CallAfter([this] {
            wxCommandEvent click(wxEVT_BUTTON, SerialPortDialog::ID_CONNECT);
            click.SetEventObject(m_dialog->GetConnectButton());
            m_dialog->GetConnectButton()->GetEventHandler()->ProcessEvent(click);
        });
        const int result = m_dialog->ShowModal();
        // The timer is stopped before it goes out of scope, so it cannot fire into a later test.
        fallback.Stop();
        return result;
    }

    // Both controls inside the dialog, side by side, each at least as wide
    // as its text needs.
    void ExpectTidy() const
    {
        // Child rectangles are relative to the client area, so a client-sized rect at the origin
        // is the right frame for the containment checks.
        const wxRect client(m_dialog->GetClientSize());
        const wxRect list = m_dialog->GetPortList()->GetRect();
        const wxRect button = m_dialog->GetConnectButton()->GetRect();
        EXPECT_TRUE(client.Contains(list));
        EXPECT_TRUE(client.Contains(button));
        EXPECT_LT(list.GetRight(), button.GetLeft());
        EXPECT_GE(list.width, m_dialog->GetPortList()->GetBestSize().x);
        EXPECT_GE(button.width, m_dialog->GetConnectButton()->GetBestSize().x);
        EXPECT_GE(button.height, m_dialog->GetConnectButton()->GetBestSize().y);
    }

    // Declared before m_dialog, so the tree exists before SetUp builds the dialog.
    FakeSysfs m_sysfs;
    SerialPortDialog* m_dialog = nullptr;
    int m_assertions = 0;
};
}

TEST_F(SerialPortDialogTest, ListsTheSerialDevicesAsPathsAndPreselects)
{
    const SerialPortList ports(m_sysfs.Root(), "/dev");
    m_dialog->FillPortList(-1, ports);
    const std::vector<wxString> expected = {"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0"};
    EXPECT_EQ(expected, Rows());
    // A preselection of -1 selects the first row.
    EXPECT_EQ(0, m_dialog->GetPortList()->GetSelection());

    // Refilling with 2 must leave the same three rows and select the third one, /dev/ttyUSB0.
    m_dialog->FillPortList(2, ports);
    EXPECT_EQ(expected, Rows()) << "a refill must replace the rows, not add to them";
    EXPECT_EQ(2, m_dialog->GetPortList()->GetSelection());

    // Index 3 is one past the three rows; both it and -7 leave no row selected rather than
    // clamping.
    m_dialog->FillPortList(3, ports);
    EXPECT_EQ(wxNOT_FOUND, m_dialog->GetPortList()->GetSelection());
    m_dialog->FillPortList(-7, ports);
    EXPECT_EQ(wxNOT_FOUND, m_dialog->GetPortList()->GetSelection());

    // A root that does not exist lists nothing; the fill then gives an empty choice with no
    // selection.
    m_dialog->FillPortList(-1, SerialPortList(m_sysfs.Root() + "/missing", "/dev"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(wxNOT_FOUND, m_dialog->GetPortList()->GetSelection());
}

TEST_F(SerialPortDialogTest, ListingRenewsTheControllersPortNamesOnlyWhenItFindsPorts)
{
    Controller controller;
    // theController is a global. The real one is swapped out here and put back at the end so later
    // tests see it again.
    Controller* const saved = theController;
    theController = &controller;
    controller.m_portNames = {"/dev/stale"};

    // An empty listing keeps the stale names instead of clearing them.
    m_dialog->FillPortList(-1, SerialPortList(m_sysfs.Root() + "/missing", "/dev"));
    EXPECT_EQ(std::vector<std::string>{"/dev/stale"}, controller.m_portNames);

    m_dialog->FillPortList(-1, SerialPortList(m_sysfs.Root(), "/dev"));
    const std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB0"};
    EXPECT_EQ(expected, controller.m_portNames);
    theController = saved;
}

TEST_F(SerialPortDialogTest, ConnectWithARowSelectedEndsWith82AndThatDevice)
{
    m_dialog->FillPortList(-1, SerialPortList(m_sysfs.Root(), "/dev"));
    // Selecting a row does not set the chosen index or name; only the connect click records them.
    m_dialog->GetPortList()->SetSelection(2);
    EXPECT_EQ(-1, m_dialog->GetChosenIndex());
    EXPECT_TRUE(m_dialog->GetChosenName().empty());

    // With row 2 selected, connect returns RESULT_CONNECT, which equals 82, and records
    // /dev/ttyUSB0 as the chosen name.
    EXPECT_EQ(SerialPortDialog::RESULT_CONNECT, RunAndConnect());
    EXPECT_EQ(82, SerialPortDialog::RESULT_CONNECT);
    EXPECT_EQ(2, m_dialog->GetChosenIndex());
    EXPECT_EQ("/dev/ttyUSB0", m_dialog->GetChosenName());
}

TEST_F(SerialPortDialogTest, ConnectWithNothingSelectedIsACancel)
{
    // No ports at all.
    m_dialog->FillPortList(-1, std::vector<std::string>());
    // An empty choice has no selection, so connect counts as a cancel and records nothing.
    EXPECT_EQ(wxID_CANCEL, RunAndConnect());
    EXPECT_EQ(-1, m_dialog->GetChosenIndex());
    EXPECT_TRUE(m_dialog->GetChosenName().empty());

    // Ports, but the preselection pointed past them.
    m_dialog->FillPortList(3, SerialPortList(m_sysfs.Root(), "/dev"));
    // The preselection 3 leaves no row selected, so connect cancels here as well.
    EXPECT_EQ(wxID_CANCEL, RunAndConnect());
    EXPECT_EQ(-1, m_dialog->GetChosenIndex());
    EXPECT_TRUE(m_dialog->GetChosenName().empty());
}

TEST_F(SerialPortDialogTest, ControlsFitSideBySideForLongPathsAndRelabelling)
{
    EXPECT_EQ("dialog", m_dialog->GetName());
    EXPECT_EQ("choice", m_dialog->GetPortList()->GetName());
    EXPECT_EQ(SerialPortDialog::ID_CONNECT, m_dialog->GetConnectButton()->GetId());
    // ID_CONNECT is 9001, since the window found under that id is the connect button.
    EXPECT_EQ(m_dialog->GetConnectButton(), m_dialog->FindWindow(9001));
    EXPECT_EQ(L"PC通信连接", m_dialog->GetConnectButton()->GetLabel());

    // As the main window's port tool shows it.
    m_dialog->FillPortList(2, SerialPortList(m_sysfs.Root(), "/dev"));
    m_dialog->SetConnectLabel(L"选择端口");
    EXPECT_EQ(L"选择端口", m_dialog->GetConnectButton()->GetLabel());
    m_dialog->Show();
    // Sizes are measured only once the dialog is on screen, when layout has run.
    ASSERT_TRUE(guitest::WaitFor([this] { return m_dialog->IsShownOnScreen(); }));
    ExpectTidy();
    // The screenshot is taken only when QUENVAR_SCREENSHOT_DIR is set and non-empty; otherwise
    // this returns true and the check passes.
    EXPECT_TRUE(SaveScreenshotIfAsked(m_dialog, "port-dialog.png"));

    // A long by-id path and a relabel must reflow the layout. Pending events are processed before
    // the layout is checked again.
    m_dialog->FillPortList(
        0, std::vector<std::string>{"/dev/ttyS0", "/dev/serial/by-id/usb-Quenvar_ECU_Link_0001-if00-port0"});
    m_dialog->SetConnectLabel(L"PC通信连接");
    guitest::ProcessPendingEvents();
    ExpectTidy();
}
