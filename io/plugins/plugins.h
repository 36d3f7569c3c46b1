// The plug-in filters: their list loaded at start-up, their folders saved and the list freed
// at exit. The program hosts no plug-ins yet, so the list stays empty.
#pragma once

// The number of plug-in filters loaded.
int PlugInLoadFilters();
void PlugInSaveFolders();
// Whether the list holds a filter for the command id: never while it is empty.
bool PlugInFiltersAvailable(unsigned id);
