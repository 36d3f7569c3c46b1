// The automation methods that replay the image-file effects: the file's path (in the default
// folder when it names no folder; a file that is not there is refused before anything is
// made), then the values in their recorded order.
#pragma once

// Registers their rows in the dispatch map (automation/auto_methods.h).
void ImageFileEffectsRegisterMethods();
