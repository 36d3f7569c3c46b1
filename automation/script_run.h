// Playing recorded calls into a document through a new server of the program's own
// (committing; internal unless the policy stands for an outside client), the replay policies
// of the program's players, and running a script file (a script text or a recorded-command
// file) on the active document.
#pragma once
#include "automation/command_recorder.h"

class CImageDocument;
class CImageView;

// A failing open, new, open of a temporary file or save ends the replay; the rest plays on.
extern const ReplayPolicy AUTO_REPLAY_STOP_AT_FILE_FAILURE;

// Whether the call is one of the file commands above.
bool AutoIsFileCall(DISPID id);

// Plays the list through a new server bound to the document and view (a null document: the
// server binds the active view itself). False with the failure when a call the policy names
// failed, or when no server could be made (status E_OUTOFMEMORY).
bool AutoPlayList(CRecordedCommandList& list, CImageDocument* document, CImageView* view,
                  const ReplayPolicy& policy, ReplayFailure* failure);
// The message of a failure: the call as its script line shows it, with the line of the script
// text it came from, and what it raised or which of its arguments was not taken, in words.
CString AutoReplayFailureText(const ReplayFailure& failure);

// Reads the script file and plays it on the active document as the script runtime does (an
// open or a new image goes into an image of its own), stopping at a file command that fails;
// what went wrong is shown. 1 when the whole file was played, 0 else (also for an empty
// path, silently).
int ScriptRunFile(const char* path);
