// The popup menu as assistive tools see it: each open level a popup menu whose children are its
// rows as menu items that answer Press (and ShowMenu when they open a sub-menu).
#pragma once

namespace zor {

class TuiMenuBox;

// Makes Qt hand out the menu's accessible interfaces for its popups; every new popup calls it, so
// the programs need no setup.
void InstallMenuAccessibility();

// Tells assistive tools that `row` is the highlighted row of `box` now.
void AnnounceCurrentRow(TuiMenuBox& box, int row);

}  // namespace zor
