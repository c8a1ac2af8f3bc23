#ifndef QUENVAR_TESTS_LAYOUTCHECK_H
#define QUENVAR_TESTS_LAYOUTCHECK_H

class wxWindow;

// Adds a failure for every shown window below root (top-level windows
// excepted, and a frame's tool and status bars) that reaches out of the
// part of its parent that shows it, overlaps a shown sibling, is smaller
// than its minimum, or is narrower (labels: also lower) than its text
// needs; only root's own children unless intoChildren.
void ExpectTidyLayout(wxWindow* root, bool intoChildren = true);

// Adds a failure for every window below root that is smaller than its
// minimum and would be shown: the hidden pages of a notebook count, as GTK
// lays them out too.
void ExpectNothingSqueezed(wxWindow* root);

#endif
