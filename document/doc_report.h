// The document records' report of a failure for lack of memory (code 1000), naming the source
// file and line that met it.
#pragma once

void DocNoMemory(const char* file = __builtin_FILE(), int line = __builtin_LINE());
