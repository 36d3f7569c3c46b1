// The automation methods that replay the colour adjustments, the level tables, the channel
// tables and the histogram tone mappings from recorded scripts, the multi-call ones through
// the server's staging areas.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void ColourEffectsRegisterMethods();
