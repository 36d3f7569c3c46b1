// The automation methods that replay the interactive fill tool's recorded commands: the
// settings call sets the server's fill tool and its script tool state, the gradient call runs
// the graded edit there. GUI thread only.
#pragma once

// Registers their rows (265 and 271) in the dispatch map.
void GradientToolsRegisterMethods();
