// The automation methods that replay the gradient tools' recorded commands: the settings calls
// set the server's gradient tool and its script tool state, the gradient call runs the graded
// edit there. GUI thread only.
#pragma once

// Registers their rows (271, 298 and 265) in the dispatch map.
void GradientToolsRegisterMethods();
