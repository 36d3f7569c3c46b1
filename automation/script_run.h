// Running a recorded script file. Recorded scripts cannot be played yet: nothing runs and the
// answer is 0.
#pragma once

int ScriptRunFile(const char* path);
