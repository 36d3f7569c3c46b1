/*
 * Empty exit call: it touches no state, so repeating it changes nothing.
 */
#include "io/export/postscript.h"

void ExportPostScriptExit() {}
