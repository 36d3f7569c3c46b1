#include "platform/gdi/escape.h"

int Escape(HDC, int, int, LPCSTR, LPVOID) { return 0; }
