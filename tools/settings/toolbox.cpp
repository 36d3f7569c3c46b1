#include "tools/settings/toolbox.h"

void ToolboxCreateButtons(CWinApp*) {}
