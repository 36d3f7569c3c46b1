// Device escapes: a code and its bytes handed to the driver behind a device context. Display,
// memory and surface contexts support none, so every escape answers 0 for them.
#pragma once
#include "platform/gdi/gdi_types.h"

#define QUERYESCSUPPORT 8
#define PASSTHROUGH 19

// The driver's answer: for PASSTHROUGH the bytes it took, for QUERYESCSUPPORT 1 when the code
// held in `in` is supported; 0 when the context has no such escape.
int Escape(HDC dc, int code, int inBytes, LPCSTR in, LPVOID out);
