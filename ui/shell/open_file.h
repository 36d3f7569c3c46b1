// Opening files by path: the command line's rule for what it names, and the slot through
// which the file commands open a found file (the open command, filled by the file module).
#pragma once
#include <functional>
#include <string>
#include <vector>

class CDocument;

// Runs the open command for a found file (open mode 0, committed, not interactive); the active
// document on success, else null. Null while no file module filled the slot.
using OpenFileCommandProc = CDocument* (*)(const char* path, int openMode);
extern OpenFileCommandProc g_openFileCommand;

// The paths a command line names: leading words beginning with '-', or with '/' when they name
// no file and no folder, are skipped; the rest, when `exists` finds it whole, is one path; else
// each word of it (split at blanks, tabs, carriage returns and line feeds) is one.
std::vector<std::string> CommandLinePaths(const char* line,
                                          const std::function<bool(const char*)>& exists);

// Whether the path names a file that is there (and is no longer than a path may be).
bool PathNamesFile(const char* path);
