// The methods that work on the automation server's own state rather than building a command:
// the definition of its fill (a uniform colour, the stops and geometry of a graded fill, a
// texture, an image, and the call that opens a graded fill's group).
#pragma once

// Registers their rows (ids 163 to 167 and 283) in the dispatch map.
void AutoRegisterServerMethods();
