/*
 * Checks a laid-out window tree as gtest expectations. ExpectTidyLayout takes the shown children
 * of root and checks each one against the area its parent shows, against its later siblings,
 * against its minimum size and, for labels and simple controls, against its best size, then
 * recurses into it. ExpectNothingSqueezed checks only minimum sizes, and it also descends into
 * hidden book pages. Failure messages name each window by its class, label and rectangle.
 */
#include "LayoutCheck.h"

#include <gtest/gtest.h>

#include <vector>

#include <dlfcn.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace
{
std::string Name(const wxWindow* w)
{
    const wxRect r = w->GetRect();
    return std::string(wxString::Format("%s \"%s\" (%d,%d %dx%d)", w->GetClassInfo()->GetClassName(),
                                        w->GetLabel(), r.x, r.y, r.width, r.height).utf8_str());
}

// GTK reached at run time: its headers are not needed.
template <class R, class... A>
R Gtk(const char* name, A... args)
{
    // Looks the symbol up in the already loaded libraries and calls it with the signature R(A...)
    // that the caller gives.
    return reinterpret_cast<R (*)(A...)>(dlsym(RTLD_DEFAULT, name))(args...);
}

// The part of parent that shows its children. GTK draws a static box's
// frame around the container that holds them, which wx counts as theirs.
wxSize ShownArea(wxWindow* parent)
{
    auto* box = dynamic_cast<wxStaticBox*>(parent);
    if (!box || !box->IsShownOnScreen())
        return parent->GetClientSize();
    // Laid out like GTK's allocation rectangle, four ints, which gtk_widget_get_allocation fills.
    struct
    {
        int x, y, width, height;
    } inner;
    // The box's handle is a GTK bin, and its child is the container holding the box's children, so
    // that child's allocation is the area they share.
    Gtk<void>("gtk_widget_get_allocation", Gtk<void*>("gtk_bin_get_child", box->GetHandle()), &inner);
    return wxSize(inner.width, inner.height);
}

bool IsFrameBar(const wxWindow* root, const wxWindow* child)
{
    auto* frame = dynamic_cast<const wxFrame*>(root);
    return frame && (child == frame->GetToolBar() || child == frame->GetStatusBar());
}

void ExpectAtLeastMinimum(const wxWindow* w)
{
    const wxSize min = w->GetEffectiveMinSize();
    EXPECT_TRUE(w->GetSize().x >= min.x && w->GetSize().y >= min.y)
        << Name(w) << " is squeezed below its minimum " << min.x << "x" << min.y;
}
}

void ExpectTidyLayout(wxWindow* root, bool intoChildren)
{
    std::vector<wxWindow*> shown;
    for (wxWindow* child : root->GetChildren()) {
        if (!child->IsTopLevel() && child->IsShown() && !IsFrameBar(root, child))
            shown.push_back(child);
    }
    const wxRect area(ShownArea(root));
    // Each pair is compared once, because j only runs past i.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        wxWindow* child = shown[i];
        EXPECT_TRUE(area.Contains(child->GetRect()))
            << Name(child) << " reaches out of " << Name(root) << ", which shows "
            << area.width << "x" << area.height;
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(child->GetRect().Intersects(shown[j]->GetRect()))
                << Name(child) << " overlaps " << Name(shown[j]);
        ExpectAtLeastMinimum(child);
        // Rows keep one height; labels need their height too.
        const wxSize best = child->GetBestSize();
        // A label that keeps the size it is given shows no text it needs.
        const bool label = dynamic_cast<wxStaticText*>(child) && !child->HasFlag(wxST_NO_AUTORESIZE);
        if (label || dynamic_cast<wxButton*>(child) || dynamic_cast<wxChoice*>(child) ||
            dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxCheckBox*>(child)) {
            // Only labels are held to their best height; buttons, choices, radio buttons and check
            // boxes only to their best width.
            EXPECT_TRUE(child->GetSize().x >= best.x && (!label || child->GetSize().y >= best.y))
                << Name(child) << " is cut off";
        }
        // Recursion takes the default, so every level below root's children is checked.
        if (intoChildren)
            ExpectTidyLayout(child);
    }
}

void ExpectNothingSqueezed(wxWindow* root)
{
    const bool book = dynamic_cast<wxBookCtrlBase*>(root);
    for (wxWindow* child : root->GetChildren()) {
        // Under a book control a hidden child still counts; under anything else, hidden children
        // and their subtrees are skipped.
        if (child->IsTopLevel() || !(child->IsShown() || book))
            continue;
        ExpectAtLeastMinimum(child);
        ExpectNothingSqueezed(child);
    }
}
