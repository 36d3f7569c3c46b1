// The automation methods that replay the rectangle and ellipse tools' recorded commands: the
// settings calls set the server's shape tool and its script tool state, the rect calls run the
// shape command there. GUI thread only.
#pragma once

// Registers their rows (262, 263, 74 and 75) in the dispatch map.
void ShapeToolsRegisterMethods();
