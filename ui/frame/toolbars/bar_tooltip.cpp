#include "ui/frame/toolbars/bar_tooltip.h"

HWND g_barToolTip = 0;
