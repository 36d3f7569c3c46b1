/*
 * Registers the line tool's runtime class with its base, CPolyFigureTool.
 */
#include "tools/line_tool.h"

IMPLEMENT_DYNAMIC(CLineTool, CPolyFigureTool)
