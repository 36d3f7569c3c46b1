#include "io/plugins/plugins.h"

int PlugInLoadFilters() { return 0; }
void PlugInSaveFolders() {}
