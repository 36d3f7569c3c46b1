// The File menu's commands as the application runs them: a file opened by its path through the
// open command, and File New through the new-document command.
#pragma once

class CDocument;

// Runs the open command for the path (committed, not interactive) with the open mode; the active
// document on success, else null. Fills the application's open slot.
CDocument* RunOpenFileCommand(const char* path, int openMode);
