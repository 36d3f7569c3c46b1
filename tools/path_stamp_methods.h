// The automation method that replays the path stamp tool's recorded placement: its call (338)
// keeps the stamp settings, the along-paths flag and the rect until the figure's stroke that
// follows it ends; that stroke is then stamped by a path stamp tool of the method's own instead
// of being painted. GUI thread only.
#pragma once

class CAutomationServer;
class CStrokeCommand;

// Registers the row of 338 in the dispatch map.
void PathStampRegisterMethods();
// Whether a placement waits for the figure's stroke to end.
bool PathStampPending();
// The ended stroke (taken, deleted here) as the figure of the waiting placement, run on the
// server's document with the server's tool as the inner tool; raises the refusal when it fails.
void PathStampEndStroke(CAutomationServer& server, CStrokeCommand* figure);
