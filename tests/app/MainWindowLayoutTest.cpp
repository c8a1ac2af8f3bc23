// The main window at the size it opens with: each page and the live
// readings beside it give every control its room.

#include "MainWindowFixture.h"

#include <wx/notebook.h>
#include <wx/statbox.h>

#include "LayoutCheck.h"
#include "MapPane.h"
#include "OscylPane.h"

TEST_F(MainWindowTest, EveryPageFitsTheWindowAtItsOpeningSize)
{
    MakeFrame();
    // Showing the window has GTK lay out every page, the hidden ones too,
    // with whatever sizes they hold before the notebook gives them theirs.
    ExpectNothingSqueezed(m_frame->m_notebook);

    m_frame->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return m_frame->IsShownOnScreen(); }));
    EXPECT_EQ(m_frame->GetSize(), wxSize(850, 620));
    // What the window needs must not make it grow past what it opens with.
    EXPECT_LE(m_frame->GetMinSize().x, 850);
    EXPECT_LE(m_frame->GetMinSize().y, 620);
    wxNotebook* notebook = m_frame->m_notebook;
    for (std::size_t page = 0; page < notebook->GetPageCount(); ++page) {
        SCOPED_TRACE(notebook->GetPageText(page).utf8_str().data());
        notebook->SetSelection(page);
        wxWindow* shown = notebook->GetPage(page);
        ASSERT_TRUE(guitest::WaitFor([&] { return shown->IsShownOnScreen(); }));
        guitest::ProcessPendingEvents();

        ExpectTidyLayout(m_frame, false);
        // The plot controls' axes are theirs to place.
        ExpectTidyLayout(shown, shown != m_frame->m_mapPage && shown != m_frame->m_oscylPage);
        for (wxStaticBox* box : {m_frame->m_liveBox, m_frame->m_injectionBox, m_frame->m_fuelBox})
            ExpectTidyLayout(box);
    }
}
