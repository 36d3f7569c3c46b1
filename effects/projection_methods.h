// The automation methods that replay the four-corner effects from recorded scripts: the cube
// face and the quadrilateral in one call each, the mesh staged node by node on the server.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void ProjectionEffectsRegisterMethods();
