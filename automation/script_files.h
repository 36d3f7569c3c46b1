// Recorded script files as the rest of the program sees them: their extension and the
// description a file carries. Scripts hold no description yet: a file that opens gives an
// empty one.
#pragma once

// String 16415 of the resource module, in the next of four small buffers (the four latest
// stay valid).
const char* ScriptGetExtension();
// Copies the file's description (at most 119 characters and a terminator) into `buffer`; 0, or
// 1 with the buffer unchanged when the file cannot be opened.
int ScriptReadDescription(const char* path, char* buffer);
