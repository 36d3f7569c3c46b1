// The automation methods that replay the masked effects over one engine descriptor: the page
// curl with its two colours, the smear, the flow streaks with the seed they were drawn from,
// the cells and the bell blur; and the curve shift's staged curve.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void DescriptorEffectsRegisterMethods();
