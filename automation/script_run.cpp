#include "automation/script_run.h"

int ScriptRunFile(const char*) { return 0; }
