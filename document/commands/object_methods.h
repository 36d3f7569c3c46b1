// The automation methods of the object commands: float to object, arrange, group and ungroup,
// duplicate and delete, opacity and merge mode, select and deselect all and one object, align,
// show, hide and editable, rename, the object modes and new objects.
#pragma once

// Registers their rows (ids 18 to 23, 27, 28, 31, 80, 81, 84, 85, 89, 90, 136, 180 and 321 to
// 323) in the dispatch map.
void ObjectCommandsRegisterMethods();
