// The lock of the file commands: opening and saving take it, so that a background job that
// writes a file and a command that opens or replaces it never run over each other. Made at
// start-up and freed at exit; taking it before it is made (or after it is freed) does nothing.
#pragma once

void FileLockInit();
void FileLockFree();
void FileLockEnter();
void FileLockLeave();
