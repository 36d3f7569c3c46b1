// The automation methods of Edit Fill: its settings call stages the block, the fill calls stage
// the server's fill, and its closing call runs the command with them.
#pragma once

// Registers their rows (178 and 345) in the dispatch map.
void PaintRegisterMethods();
