// The merge modes by the string ids that name them (6350 to 6373), as tools, objects and their
// commands keep them.
#pragma once

// The merge code (0..22) of a name: 6367 and 6372 give 20, 6368 and 6371 19, 6369 and 6370 18,
// 6373 21, the names of codes 1 to 17 and 22 their code, 6350 and every other id 0.
int MergeModeFromStringId(int stringId);
// The name of a merge code: codes 18 to 21 have names of their own in colour mode 5 (CMYK),
// code 21 none elsewhere; codes without a name, and 0, give 6350.
int MergeModeToStringId(int code, int colourMode);
