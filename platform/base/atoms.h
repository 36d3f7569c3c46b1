// The global atom table: 16-bit numbers for texts, compared without regard to ASCII case,
// counted per add. Texts "#n" with n below 0xC000 are integer atoms and stand for n itself.
#pragma once
#include "platform/base/types.h"

#define MAXINTATOM 0xC000
#define MAKEINTATOM(i) ((LPCSTR)(ULONG_PTR)((WORD)(i)))

// Adds a reference to the text's atom, making it when new; 0 for an empty text, a text of
// more than 255 bytes or a full table.
ATOM GlobalAddAtomA(LPCSTR text);
// The atom of a text, or 0 (ERROR_FILE_NOT_FOUND).
ATOM GlobalFindAtomA(LPCSTR text);
// Drops one reference; the atom goes with its last one. Returns 0 on success, else the atom.
ATOM GlobalDeleteAtom(ATOM atom);
// Copies the atom's text (an integer atom gives "#n") cut to `size` - 1 bytes; the length
// copied, or 0 for an unknown atom.
UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size);
