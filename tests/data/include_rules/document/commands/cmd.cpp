#include "document/commands/cmd.h"
#include "ui/controls/rollup_access.h"
