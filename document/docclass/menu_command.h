// How the document's menu handlers run the commands they make.
#pragma once

class CCommand;

// Runs the command the handler made with the flags (out of memory reported for a null one); a
// command whose run ended with 0 is deleted. The run's result.
int RunMenuCommand(CCommand* command, int flags);
