#include "io/plugins/plugins.h"

#include "io/plugins/plugin_filters.h"

int PlugInLoadFilters() { return PlugInFilterCount(); }
void PlugInSaveFolders() {}
bool PlugInFiltersAvailable(unsigned) { return false; }
