// Playing recorded calls into a document through a new server of the program's own
// (committing; internal unless the policy stands for an outside client), the replay policies
// of the program's players, and running a script file (a script text or a recorded-command
// file) on the active document.
#pragma once
#include "automation/command_recorder.h"

class CCommandHistory;
class CImageDocument;
class CImageView;

// The program's own players do not go on without a step: any call that fails ends the
// replay, one whose command failed with an error report or is not offered by the image too.
extern const ReplayPolicy AUTO_REPLAY_STOP_AT_FAILURE;

// True for every call: the players' choice of the calls whose failure ends a replay.
bool AutoAnyCall(DISPID id);

// Plays the script's entries that are switched on through a new server bound to the document
// and view (a null document: the server binds the active view itself). False with the failure
// when a call the policy names failed, or when no server could be made (status E_OUTOFMEMORY).
bool AutoPlayList(CCommandHistory& script, CImageDocument* document, CImageView* view,
                  const ReplayPolicy& policy, ReplayFailure* failure);
// The message of a failure: the call as its script line shows it, with the line of the script
// text it came from, and what it raised or which of its arguments was not taken, in words.
CString AutoReplayFailureText(const ReplayFailure& failure);

// Reads the script file and plays it on the active document as the script runtime does (an
// open or a new image goes into an image of its own), stopping at the first call that fails or
// is refused; what went wrong is shown. 1 when the whole file was played, 0 else (also for an
// empty path, silently).
int ScriptRunFile(const char* path);
