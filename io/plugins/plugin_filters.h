// The host side of the plug-in filters: the list of filters (loaded modules, which the program
// cannot load yet, and filters registered in-process, which call the program's callbacks as a
// loaded filter does), the handles the host issues for filter memory, the request and the
// callbacks a run hands over, and the calls that start, continue and end a run. The list owns
// its entries; a handle's memory belongs to the table until it is freed. GUI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;

// The menu's placeholder of the filters, the first filter's command id (filter n has 33501 +
// n) and the last id the menu gives a filter: at most 249 filters are commands.
inline constexpr int PLUGIN_MENU_PLACEHOLDER = 33500;
inline constexpr int PLUGIN_FIRST_COMMAND = 33501;
inline constexpr int PLUGIN_LAST_COMMAND = 33749;
inline constexpr int PLUGIN_CASES = 7;
// Interface kinds: without and with a filter-case table.
inline constexpr int PLUGIN_KIND_OLD = 16;
inline constexpr int PLUGIN_KIND_CASES = 32;
inline constexpr int PLUGIN_NAME_CHARS = 260;

// A handle of filter memory the host issued: an index into its table, 0 for none.
using PlugInHandle = uint32_t;

// One filter case of a filter's table: byte 0 non-zero when the case is accepted; bit 0 of
// byte 2 the interface's don't-copy-to-destination flag.
struct PlugInCaseEntry {
  uint8_t bytes[4];
};

struct PlugInFilterRequest;
struct PlugInFilterEntry;

// What an in-process filter does at each step of a run: 0 on success.
enum PlugInSelector { PLUGIN_ABOUT = 0, PLUGIN_START = 1, PLUGIN_CONTINUE = 2, PLUGIN_FINISH = 3 };
using PlugInRunFn = int (*)(PlugInFilterRequest* request, const PlugInFilterEntry* entry,
                            int selector);

struct PlugInFilterEntry {
  char title[PLUGIN_NAME_CHARS];
  char category[PLUGIN_NAME_CHARS];
  char alternative[PLUGIN_NAME_CHARS];  // the name the status bar shows, or empty
  HMENU popup;                          // the category pop-up holding the entry's item
  int kind;       // PLUGIN_KIND_OLD or PLUGIN_KIND_CASES
  int copyMark;   // the filter is given copies of the work image and the mask
  int forcing;    // it runs over the whole image
  PlugInCaseEntry cases[PLUGIN_CASES];
  uint32_t modes;            // bit n: the interface's image mode n is accepted
  PlugInHandle parameters;   // the filter's parameter memory, or 0
  PlugInRunFn run;           // an in-process filter's steps
  void* runData;             // its own data
};

// A pixel map a filter shows: its bounds and the rects in it in the interface's top-down form
// (right and bottom one past), the interface's image mode, the steps between rows, columns and
// planes, the first byte, and an 8-bit mask map or null.
struct PlugInPixelMap {
  RectL bounds;
  int32_t imageMode;
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  const uint8_t* baseAddr;
  const PlugInPixelMap* mask;
};

// The callbacks of a run. Rects are the program's (inclusive, the top the larger y) in the
// coordinates of the request's filter rect.
struct PlugInCallbacks {
  int (*abortTest)(void* data);
  void (*progress)(void* data, int32_t done, int32_t total);
  int (*hostExtension)(void* data, int32_t selector, void* block);
  int (*displayPixels)(void* data, const PlugInPixelMap* source, const RectL* rect, int32_t row,
                       int32_t column, HDC device);
  int (*inputData)(void* data, uint8_t** out, int32_t* rowBytes, const RectL* rect, int first,
                   int last, int topDown, int release);
  int (*outputData)(void* data, uint8_t** out, int32_t* rowBytes, const RectL* rect, int first,
                    int last, int topDown, int release);
  int (*maskData)(void* data, uint8_t** out, int32_t* rowBytes, const RectL* rect, int topDown,
                  int release);
  int (*writeOutput)(void* data, uint8_t* buffer, int32_t rowBytes, const RectL* rect, int first,
                     int last, int topDown, int release);
};

struct PlugInFilterRequest {
  int filterIndex;
  int hasMask;
  int hasFloating;
  int32_t imageWidth, imageHeight;  // the area's for filter case 3
  int32_t documentWidth, documentHeight;
  int32_t areaLeft, areaBottom;
  int16_t xResolution, yResolution;
  int32_t planes;
  int32_t mode;
  int32_t filterCase;
  ColorRec foreground, background;
  RectL filterRect;  // the interface's top-down rect, or as the copy mark gives it
  PlugInCallbacks callbacks;
  intptr_t hostValue;
  HWND parent;     // the window an about box belongs to
  void* userData;  // handed back to every callback
  int32_t commandValue;
  int continueFlag;  // the filter asks to be run once more
};

// A running filter as the host keeps it.
struct PlugInHostRecord {
  int filterIndex;
};

// The loaded filters in the order of their categories, then their names (byte order): the
// menu they were last expanded into, the first command id.
struct PlugInFilterList {
  HMENU menu = 0;
  int firstCommand = PLUGIN_FIRST_COMMAND;
  std::vector<PlugInFilterEntry> entries;
};
// Null until a list is loaded.
extern PlugInFilterList* g_plugInFilters;
// The command id of the filter run last; 0 for none.
extern int g_plugInLastCommand;

// The filter list: the count (0 while none is loaded), an entry (null outside the list), and
// an in-process filter added to it at the place of its category and name, the list made when
// none is loaded (its index, or -1 when the list is full).
int PlugInFilterCount();
const PlugInFilterEntry* PlugInFilter(int index);
int PlugInRegisterFilter(const PlugInFilterEntry& entry);
// Frees the list with the parameter handles of its entries: none is loaded afterwards.
void PlugInFreeFilters();
// Whether the id is the command of a loaded filter: one of the first min(count, 249).
bool PlugInIsFilterCommand(int commandId);
// Whether the filter of a filter command accepts one of the mask's modes.
bool PlugInModeSupported(int commandId, uint32_t modeMask);
// Whether the filter of the command id accepts the image type of the record's current bitmap.
bool PlugInFilterSupports(int commandId, const DocRecord* record);
// Whether the filter of the command id accepts an image of the type.
bool PlugInCommandSupportsType(int commandId, int imageType);
// The name a filter command shows: its alternative name when it has one; null for an id that
// names no loaded filter.
const char* PlugInFilterName(int commandId);
// The filter's about box with `parent` as its window: 0, or -30100 for an index outside the
// list.
int PlugInAbout(int index, HWND parent);
// The filter keeps `handle` as its parameters (the one it had is freed).
void PlugInSetFilterParameters(int index, PlugInHandle handle);

// Filter memory: a zeroed block of `bytes` (0 when none can be had); whether the host issued a
// handle; its data and size (null and 0 for one it did not issue); its end.
PlugInHandle PlugInNewHandle(size_t bytes);
bool PlugInIsHostHandle(PlugInHandle handle);
uint8_t* PlugInHandleData(PlugInHandle handle);
size_t PlugInHandleSize(PlugInHandle handle);
void PlugInFreeHandle(PlugInHandle handle);

// Starts the filter on the request: 0 with the host record, else an error code and nothing
// kept.
int PlugInRunFilter(PlugInFilterRequest* request, const PlugInFilterEntry* filter,
                    PlugInHostRecord** hostRecord);
// The remaining steps: the continue flag set from the filter, the host record freed; 0 on
// success.
int PlugInFinishFilter(PlugInHostRecord* host, PlugInFilterRequest* request,
                       const PlugInFilterEntry* filter, PlugInHostRecord** hostRecord);
void PlugInFreeHostRecord(PlugInHostRecord** hostRecord);
// The rect in the interface's top-down form over an image `height` high: left, top from the
// top, right and bottom one past.
void PlugInRectToFilter(RectL* out, const RectL* rect, int32_t height);

// A filter runs (one at a time in the whole program).
extern int g_filterRunning;
