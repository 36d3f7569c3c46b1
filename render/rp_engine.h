// The rendering engine's start and stop, counted: it runs from its first start to its last
// stop. It renders nothing yet.
#pragma once

// 1.
int RpEngineStart();
// One user less; 1 when the last one stopped it.
int RpEngineStop();
int RpEngineUsers();
