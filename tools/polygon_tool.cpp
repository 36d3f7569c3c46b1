/*
 * Supplies the run-time class data declared in the header, based on CPolyFigureTool.
 */
#include "tools/polygon_tool.h"

IMPLEMENT_DYNAMIC(CPolygonTool, CPolyFigureTool)
