// The PostScript writer's state, freed at exit. Nothing is written as PostScript yet, so there
// is no state to free.
#pragma once

void ExportPostScriptExit();
