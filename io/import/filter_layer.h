// The filter layer for the program: started by its first user (start-up, the engine start and
// every File Open) and shut down by its last, so that each start has its stop. GUI thread only.
#pragma once

struct ColorContext;

// Starts the layer on the first call (application name string 4500, the settings file, the
// colour context); 1, or 0 when it cannot start (the count stays as it was).
int FilterLayerInit(ColorContext* colors);
// One user less; the last shuts the layer down.
void FilterLayerExit();
int FilterLayerUsers();
