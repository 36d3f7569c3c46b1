// Files of the shared data folder of the installation.
#pragma once

// The path of the file name in the shared data folder, into out (size bytes). 0 when there is
// no shared folder or the path does not fit; out then holds the folder as far as it was read.
int ClrSharedFilePath(char* out, int size, const char* name);
