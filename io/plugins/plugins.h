// The plug-in filters: their list loaded at start-up, their folders saved and the list freed
// at exit. The program loads no plug-in modules yet: the list holds only the filters
// registered in-process (io/plugins/plugin_filters.h).
#pragma once

// The number of plug-in filters in the list.
int PlugInLoadFilters();
void PlugInSaveFolders();
// Whether the list holds a filter for the command id: never while it is empty.
bool PlugInFiltersAvailable(unsigned id);
