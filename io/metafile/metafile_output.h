// The state of one metafile import (its chain, interpreter state and progress counters, so that
// imports on two threads share nothing) and the output functions over the chain's calls.
#pragma once
#include <cstdint>

#include "io/metafile/emf_play.h"
#include "io/metafile/metafile_import.h"
#include "io/metafile/wmf_play.h"

struct MetafileImportState {
  COutputDevice* chain;
  int32_t targetType;
  int32_t enhanced;  // the text runs pass on as the enhanced interpreter made them
  uint64_t total;    // words of a Windows metafile, bytes of an enhanced one
  uint64_t running;
  int32_t result;    // the last record's
  int32_t noMemory;  // an enhanced record failed for lack of memory
  WmfPlayState wmf;
  EmfPlayState emf;
};

// The output functions with the state as their user data.
void MetafileOutputTable(MetafileImportState* state, MfOutput* output);

// The walks of an import: METAFILE_DONE when the walk ran to the end, else METAFILE_STOPPED.
int32_t MetafilePlayWmf(MetafileImportState* state, HMETAFILE metafile, const RectL* destination,
                        int32_t keepAspect);
int32_t MetafilePlayEmf(MetafileImportState* state, HENHMETAFILE metafile,
                        const RectL* destination, int32_t keepAspect);
// Reports running x 100 / total (nonzero total) to the progress display; false to stop.
bool MetafileReportProgress(const MetafileImportState* state);
// A Windows metafile loaded from a path, a placeable header skipped through a temporary copy;
// its header read. 0 with *result METAFILE_UNREADABLE when it cannot be had.
HMETAFILE MetafileLoadWmf(const char* path, METAHEADER* header, int32_t* result);
