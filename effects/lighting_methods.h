// The automation methods that replay the lighting (its element count, each element, the run)
// and the glow with its colour by model.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void LightingEffectsRegisterMethods();
