// The automation methods that replay the gradient tools' recorded commands: a settings call (of
// the interactive fill or of the object transparency) sets the server's tool and its script
// tool state, the gradient call runs the graded edit there. GUI thread only.
#pragma once

// Registers their rows (265, 298 and 271) in the dispatch map.
void GradientToolsRegisterMethods();
