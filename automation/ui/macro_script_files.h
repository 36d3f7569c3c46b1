// The recorded script as a file: the question asked before a changed script is replaced or
// left behind at exit, and a script file (a script text or a recorded-command file) read into
// the script in place of its records, none of them run. GUI thread only.
#pragma once

// When the script changed since it was last new, opened or saved and is not empty, asks
// whether to save it: Yes saves it, No leaves it. 0 when the user cancelled the question or the
// save, so that nothing replaces the script; else 1.
int MacroScriptAskToSave();
// Reads the file into the script in place of its records (the file becomes its path); on
// failure the script stays as it was and the reason is shown. 1 when read.
int MacroScriptLoad(const char* path);
