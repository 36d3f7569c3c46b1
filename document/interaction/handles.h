// The resources of the selection handles and the settings of the marquee, loaded at start-up
// and given back at exit. The handles and the marquee are drawn by the document windows,
// which are still to come: until then there is nothing to load, and the marquee keeps no
// settings of its own.
#pragma once

// 1.
int LoadHandleResources();
void FreeHandleResources();
void LoadMarqueeSettings();
// Stops the marquee and saves its settings.
void SaveMarqueeSettings();
