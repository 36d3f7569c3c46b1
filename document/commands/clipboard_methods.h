// The automation methods of the clipboard commands: the recorded calls 33 (cut), 34 (copy) and
// 35 (paste at a place, its y counted from the image's top) played on the server's document.
#pragma once

// Registers their rows in the dispatch map.
void ClipboardRegisterMethods();
