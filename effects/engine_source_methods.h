// The automation methods that replay the source effects over one engine descriptor or pass:
// field lines, halftone, band filter, noise, spherical distortion, soften and tint, oil paint,
// directional blur, spin and zoom blur and relief, each taking its recorded values in order.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void EngineSourceEffectsRegisterMethods();
