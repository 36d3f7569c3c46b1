// The document records' report of a failure for lack of memory (code 1000), naming the source
// file and line that met it, and the drawing contexts they make, reported when there is none.
#pragma once

struct DrawContext;

void DocNoMemory(const char* file = __builtin_FILE(), int line = __builtin_LINE());

// A new drawing context (CtxCreate), or null after the report.
DrawContext* DocNewContext(const char* file = __builtin_FILE(), int line = __builtin_LINE());
