// The automation methods of the path commands: a path played node by node (its count, each
// node, its end, which puts it in place of the current collection without undo data), and
// the commands on the current path. Each takes the arguments its command records.
#pragma once

// Registers their rows in the dispatch map.
void PathRegisterMethods();
