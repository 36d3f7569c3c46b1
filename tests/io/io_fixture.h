// An installation of its own for the file-layer tests: a temporary folder that the machine hive
// names as the installation, with the user's settings and cache in temporary folders beside it,
// a filter folder holding links to the staged format modules and the test modules, and the
// program's resource module loaded. The filter list file is written by each test.
#pragma once
#include <string>
#include <vector>

#include "io/filter/filter_api.h"
#include "tests/io/format_list.h"

// Makes the installation once for the test binary; false when that fails.
bool IoFixtureStart();
void IoFixtureStop();

const std::string& IoInstallFolder();
const std::string& IoFilterFolder();
// A scratch folder the tests may write files into (emptied at the end).
const std::string& IoScratchFolder();

// Links `modulePath` into the filter folder under its file name.
void IoLinkModule(const std::string& modulePath);

// Writes the filter list file (lines joined with CR LF), removes the user's copy, and restarts
// the filter layer with `startFlags`; the start's result.
int IoRestartLayer(const std::vector<std::string>& lines, uint32_t startFlags = FLT_START_APPLICATION);
// The same with the lines of the list file at `listPath`; false when it is empty or the start fails.
bool IoRestartLayerFromFile(const std::string& listPath);
#ifdef LIMNER_SHARE_DIR
// Restarts the filter layer with the filter list the build ships.
inline bool StartShippedLayer() {
  return IoRestartLayerFromFile(std::string(LIMNER_SHARE_DIR) + "/filters.lst");
}
#endif

// Writes bytes to a file of the scratch folder and answers its path.
std::string IoWriteFile(const std::string& name, const std::string& bytes);
std::string IoReadFile(const std::string& path);

// A zeroed request of this build's size.
FilterRequest IoRequest();
// Frees what a finished request still holds (texts, palette, result image).
void IoFreeRequest(FilterRequest* request);

// Starts the raster engine's tile cache over a scratch swap folder for the binary (once).
bool IoStartTileCache();
