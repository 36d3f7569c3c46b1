// Selection and marks of path nodes. The selected bit of a control point follows the selected end
// nodes next to it; a control point is marked (its handle drawn and hit) only while exactly one
// marked end node is selected. A change to one partner of a closed subpath applies to both.
#pragma once
#include <cstdint>

void PathSetSelected(uint8_t* types, int count, int i, bool on);
// Clears every selected bit and the marked bit of every control point.
void PathClearSelection(uint8_t* types, int count);
// Selects or clears the whole subpath of node i, then refreshes the marks; returns
// PathRefreshMarks' result.
int PathSetSubpathSelected(uint8_t* types, int count, int i, bool on);
void PathClearControlFlags(uint8_t* types, int count);
void PathShowSelectedControls(uint8_t* types, int count);
// Copies the selected bit of end node i onto the control points whose handles it moves.
void PathPropagateSelection(uint8_t* types, int i, int count);
// The finish of every edit: control selection derived again from the selected marked end nodes,
// whose number it returns; their handles are shown when there is exactly one.
int PathRefreshMarks(uint8_t* types, int count);
void PathRefreshMarksOne(uint8_t* types, int count, int i);
