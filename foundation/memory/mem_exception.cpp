#include "foundation/memory/mem_internal.h"
#include "framework/core/exceptions.h"

void MemRaiseMemoryException() { FwThrowMemoryException(); }
