// The automation methods that replay the curve tool's recorded command: the settings call sets
// the server's curve tool and its script tool state, the begin call opens a curve of a node
// count, each node call adds a node and the end call runs the curve's command. GUI thread only.
#pragma once

// Registers their rows (196, 172, 173 and 174) in the dispatch map.
void CurveToolRegisterMethods();
