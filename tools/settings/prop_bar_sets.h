// The property bar's button sets: one for each tool, holding the controls the tool uses (its
// merge mode, nib size, transparency and softness, angle and roundness, then its other
// groups), and the switch to the current tool's set when the tool changes.
#pragma once
#include <vector>

// The bar's command list: the set of no tool, then each tool's, -1 before each set.
std::vector<int> PropBarSetIds();
// What the sets gained and lost since the bar's layout was first saved, for a saved layout of
// an earlier revision; after the bar's registration.
void PropBarRegisterChanges();
// The set of `toolId` (0 for no tool).
int PropBarContextOf(int toolId);
// Shows the current tool's set on the property bar, keeping the bar's title.
void PropBarShowToolSet();
