// The rendering pipeline's slots of the host service table: the chains a module makes and the
// calls it draws through, checked at the boundary so that a module's stray chain or missing
// argument gets the engine's answer instead of reaching the devices (host_slots.h).
#pragma once
#include "io/filter/host_slots.h"

// Puts the pipeline's calls into their slots of the table.
void FltFillPipelineSlots(HostServiceTable* table);
