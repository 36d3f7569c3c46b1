// The automation methods of the object geometry commands: move, the two flips, rotate, scale,
// skew, free transform and distort. Each takes the arguments its command records, in the same
// order, so that a recorded call replays.
#pragma once

// Registers their rows (ids 69 to 73, 122, 123 and 327) in the dispatch map.
void ObjectGeometryRegisterMethods();
