#include "io/plugins/plugins.h"

int PlugInLoadFilters() { return 0; }
void PlugInSaveFolders() {}
bool PlugInFiltersAvailable(unsigned) { return false; }
