// The automation methods that replay the masked-area distortions from recorded scripts.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void DistortEffectsRegisterMethods();
