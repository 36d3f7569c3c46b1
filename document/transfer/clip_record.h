// The program's own copy of what it put on the clipboard, as a document record (owned; null
// when there is none), and the system palette put back at exit.
#pragma once

struct DocRecord;

extern DocRecord* g_clipRecord;

// Gives the screen back the palette it had before the program realised its own; the program
// realises none on a true-colour screen, so there is nothing to put back.
void RestoreScreenPalette();
