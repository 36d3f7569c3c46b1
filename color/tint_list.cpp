#include "color/tint_list.h"

// The tint list is empty: every index lies beyond it.
int ClrTintListColor(const ColorRec*, ColorRec*) { return 0; }
