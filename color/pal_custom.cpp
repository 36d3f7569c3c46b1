#include "color/pal_custom.h"

int PalCustomChanged(const ColorContext*) { return 0; }
int PalCustomSave(ColorContext*) { return 1; }
