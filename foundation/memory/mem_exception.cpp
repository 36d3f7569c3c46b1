// The allocator's way out when nothing can give it memory: the framework's memory exception,
// raised by MemNew and the framework's new-handler.
#include "foundation/memory/mem_internal.h"
#include "framework/core/exceptions.h"

void MemRaiseMemoryException() { FwThrowMemoryException(); }
