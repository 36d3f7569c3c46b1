// The automation methods of the clipboard commands: the recorded calls 33 (cut), 34 (copy), 35
// (paste at a place), 36 (paste as a new document), 187 (paste as object around a centre; both
// points with their y counted from the image's top) and 188 (paste into the selection) played on
// the server's document.
#pragma once

// Registers their rows in the dispatch map.
void ClipboardRegisterMethods();
