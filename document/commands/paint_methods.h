// The automation methods of Edit Fill (its settings call stages the block, the fill calls stage
// the server's fill, and its closing call runs the command with them) and of a plug-in filter
// named by its category and title with its parameters.
#pragma once

// Registers their rows (178, 345 and 148) in the dispatch map.
void PaintRegisterMethods();
