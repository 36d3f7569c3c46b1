// The File menu's commands as the application runs them: a file opened by its path through the
// open command, File Open through the filter layer's open dialog, File New through the
// new-document command, and File Batch Playback through the dialog the automation windows give.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/types.h"

class CDocument;

// File Batch Playback (res/ids.lrc names it ID_CMD_FILE_BATCH_PLAYBACK).
inline constexpr UINT ID_FILE_BATCH_PLAYBACK = 34841;

// Runs the open command for the path (committed, not interactive) with the open mode; the active
// document on success, else null. Fills the application's open slot.
CDocument* RunOpenFileCommand(const char* path, int openMode);

// File Open with Colour Correction: the open dialog, then the chosen file read into a new
// untitled window with its colours corrected (interactive, committed, in the background).
void RunOpenCorrected();

// The paths of the open dialog's answer of `size` bytes: the folder (the text before
// `nameOffset`, or the first text when the names follow it, given a closing separator), then
// each name from `nameOffset` on, each ended by a zero, the list ended by an empty name. Only the answer's bytes are read: a name without its
// zero inside them is left out, and the list ends there.
std::vector<std::string> ChosenPaths(const char* answer, size_t size, size_t nameOffset);
