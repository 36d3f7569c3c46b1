// Windows and enhanced metafiles brought into a device chain: the import entry (the placeable
// header, the record walk, the progress reports), the output functions over the chain's calls,
// the players the GDI plays metafiles with (a chain of the GDI target on the context), and the
// helpers of the GDI targets: playing onto a device, kind conversions and bare polygons.
#pragma once
#include <cstdint>

#include "platform/gdi/metafile.h"
#include "raster/rect.h"
#include "render/dev/dev_table.h"

class COutputDevice;

inline constexpr uint32_t METAFILE_PLACEABLE_KEY = 0x9ac6cdd7u;
// The description's start that marks enhanced metafiles carrying their clips as paths.
inline constexpr char METAFILE_MARKING_NAME[] = "Limner";

enum : int32_t {
  METAFILE_DONE = 0,
  METAFILE_STOPPED = 1,     // an unusable record, no memory, a failing output, or cancelled
  METAFILE_UNREADABLE = 2,
};

// The progress display of the plays on the calling thread: a percentage, answered 0 when the
// user cancels. Null: none.
typedef int32_t (*MetafileProgressProc)(int32_t percent, void* context);
void MetafileSetProgressDisplay(MetafileProgressProc display, void* context);

// Plays the metafile at `path` (enhanced ones known by content) into the chain's destination
// rectangle; keepAspect scales both axes alike. METAFILE_*.
int32_t MetafileImport(COutputDevice* chain, const char* path, const RectL* destination,
                       int32_t keepAspect);

// Installs the players that PlayMetaFile and PlayEnhMetaFile run (the interpreters into a chain
// of the GDI target on the context, onto its viewport for a Windows metafile, else the
// rectangle), and those of the pipeline's emulation device and GDI targets.
void MetafileInstallPlayers();

// A Windows metafile (from the path when given, else the handle) played onto the device's
// rectangle between the two corners (logical units); the handle is deleted. 0 on failure.
int32_t WmfPlayToDevice(DevRecord* device, const char* path, HMETAFILE metafile,
                        const POINT corners[2]);
// An enhanced metafile played into the rectangle, its corners divided by 100; the handle (the
// caller's too) is deleted. 0 on failure.
int32_t EmfPlayToDevice(DevRecord* device, const char* path, HENHMETAFILE metafile,
                        const RECT* rect);
// Kind conversions through the platform: 1 when the file was written; 0 while the platform
// converts nothing.
int32_t WmfToEmfFile(HMETAFILE metafile, const char* path);
int32_t EmfToWmfFile(HDC reference, HENHMETAFILE metafile, const char* path);

// One polygon or several with the null pen and the null brush; the device's pen and brush
// come back. The drawing call's result.
int DevPolygonsNoPenNoBrush(DevRecord* device, const POINT* points, int pointCount,
                            const INT* counts, int polygons);
