#include "document/interaction/handles.h"

int LoadHandleResources() { return 1; }
void FreeHandleResources() {}
void LoadMarqueeSettings() {}
void SaveMarqueeSettings() {}
