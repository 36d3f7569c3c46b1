// Script files as the rest of the program sees them: their extension, the description a script
// text carries in its first two lines, a script of either kind (a script text or a
// recorded-command file, told apart by what the file begins with) read into a recorder, and a
// recorder written as a script text.
#pragma once
#include "framework/core/fw_string.h"

class CCommandRecorder;

// String 16415 of the resource module, in the next of four small buffers (the four latest
// stay valid).
const char* ScriptGetExtension();
// Copies the description of the file's first two lines (each a comment line's text after its
// apostrophe or Rem, left blanks removed, line end kept; at most 119 characters and a
// terminator) into `buffer`; 0, or 1 with the buffer unchanged when the file cannot be opened.
int ScriptReadDescription(const char* path, char* buffer);
// Whether the bytes begin as a script text does: text, not the recorded-command file's
// signature.
bool ScriptIsText(const char* data, size_t size);
// Reads the script file of either kind into the recorder, which takes it as its file path:
// RECFILE_OK, or another result of automation/recorded_file.h with the message that says what
// is wrong in `*message` (for a script text, the line and its fault) and the recorder as it was.
// A script text's methods are looked up in the recorder's type information, else the rows'.
int ScriptFileRead(CCommandRecorder* recorder, const char* path, CString* message);
// Writes the recorder as a script text with the description (see ScriptWriteText) into a new
// file renamed over the path once whole, which the recorder then takes as its file path.
int ScriptTextFileWrite(CCommandRecorder* recorder, const char* path, const char* description);
