// The automation methods of the floating selection's commands: the recorded calls 107 (merge),
// 114 (float the selection at a place) and 189 (move the pending paste) played on the server's
// document.
#pragma once

// Registers their rows in the dispatch map.
void FloatingRegisterMethods();
