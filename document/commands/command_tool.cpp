/*
 * Supplies the runtime class information that CCommandTool's DECLARE_DYNAMIC declares.
 */
#include "document/commands/command_tool.h"

IMPLEMENT_DYNAMIC(CCommandTool, CFwObject)
