// An installation of its own for the colour tests and fuzz targets: a temporary folder that the
// machine hive names as the installation (so it is also the shared data and program folder),
// with the user's settings and cache in temporary folders beside it, and the colour texts as the
// resource module.
#pragma once
#include <string>

// Makes the installation and loads the texts from textsModule; false when either fails.
bool InstallFixtureStart(const char* textsModule);
// Removes both folders and frees the texts.
void InstallFixtureStop();

// The installation folder, with its trailing '/'.
const std::string& InstallFixtureFolder();

// Writes bytes to a file of the installation folder; removes it for a null text.
void InstallFixtureWrite(const std::string& name, const std::string* bytes);
