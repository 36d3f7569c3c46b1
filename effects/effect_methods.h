// The automation methods that replay this library's effects from recorded scripts: the
// window-filter, neighbourhood-table and linked-size block effects, the user kernel over
// the server's kernel block, the step lists, the colour and tone effects and the distortions.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void EffectsRegisterMethods();
