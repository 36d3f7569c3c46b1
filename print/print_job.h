// The print engine's two records: the caller's PrintRequest and the engine's PrintJob with its
// sub-records, their defaults, the transfer between them, and job copies. A request owns its
// job; a job owns every block its fields name as owned, and PrnJobFree frees them all.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "print/impose.h"
#include "print/print_rect.h"

class COutputDevice;
struct ColorContext;
struct MemBlock;
struct PrintJob;
struct PreviewEditState;
struct PrintRequest;
struct SheetLayout;
struct SheetCursor;
struct CellCursor;

// Sets or clears `bits` of a flag word.
inline void PrnSetBits(uint32_t* word, uint32_t bits, bool on) { *word = on ? *word | bits : *word & ~bits; }

inline constexpr int PRN_TITLE_BYTES = 54;
inline constexpr int PRN_PATH_BYTES = 260;
inline constexpr int PRN_PRINTER_TEXT_BYTES = 340;
inline constexpr int PRN_MARKS_NAME_BYTES = 80;
inline constexpr int PRN_MARKS_NAME_SHOWN = 35;
inline constexpr int PRN_RANGE_TEXT_BYTES = 64;
inline constexpr int PRN_TINT_STEPS = 7;
inline constexpr int PRN_OPTION_SETTINGS = 19;
inline constexpr int PRN_DEVICE_MODE_BYTES = 156;
inline constexpr int PRN_TARGET_DATA_BYTES = 160;  // holds a GdiTargetData
inline constexpr int32_t PRN_LETTER_WIDTH = 2159000;
inline constexpr int32_t PRN_LETTER_HEIGHT = 2794000;

// outputFlags.
inline constexpr uint32_t OUT_REQUEST_OPTION = 1u << 0;
inline constexpr uint32_t OUT_DEVICE_OPTION = 1u << 1;
inline constexpr uint32_t OUT_DIALOG = 1u << 2;
inline constexpr int OUT_RANGE_SHIFT = 3;  // bits 3-5: 0 all, 1 selected, 2 current, 3 text
inline constexpr uint32_t OUT_RANGE_MASK = 7u << OUT_RANGE_SHIFT;
inline constexpr uint32_t OUT_ASK_ROTATE = 1u << 6;
inline constexpr uint32_t OUT_ROTATE_TO_IMAGE = 1u << 7;
inline constexpr uint32_t OUT_ROTATE_PAGE_PS = 1u << 8;
inline constexpr uint32_t OUT_LANDSCAPE = 1u << 9;
inline constexpr uint32_t OUT_SAME_PAGES = 1u << 10;
inline constexpr uint32_t OUT_TO_FILE = 1u << 11;
inline constexpr uint32_t OUT_FILE_SPACES = 1u << 12;
inline constexpr uint32_t OUT_OWN_COPIES = 1u << 13;
inline constexpr int OUT_MODE_SHIFT = 14;  // bits 14-15
inline constexpr uint32_t OUT_MODE_MASK = 3u << OUT_MODE_SHIFT;
inline constexpr uint32_t OUT_SEPARATIONS = 1u << 16;
inline constexpr uint32_t OUT_COLOR_OPTION = 1u << 17;
inline constexpr uint32_t OUT_EVERY_PLATE = 1u << 18;
inline constexpr uint32_t OUT_KEEP_SCREENS = 1u << 19;
inline constexpr uint32_t OUT_DIALOG_20 = 1u << 20;
inline constexpr uint32_t OUT_SCALED = 1u << 21;
inline constexpr uint32_t OUT_CENTRE = 1u << 22;
inline constexpr uint32_t OUT_FIT = 1u << 23;
inline constexpr uint32_t OUT_KEEP_PROPORTIONS = 1u << 24;
inline constexpr uint32_t OUT_TILING = 1u << 25;
inline constexpr uint32_t OUT_NEGATIVE = 1u << 26;
inline constexpr uint32_t OUT_PS_OPTION_27 = 1u << 27;
inline constexpr uint32_t OUT_PS_OPTION_28 = 1u << 28;
inline constexpr uint32_t OUT_PS_OPTION_29 = 1u << 29;
inline constexpr uint32_t OUT_MIRROR = 1u << 30;
inline constexpr uint32_t OUT_PROCESS_PLATES = 1u << 31;

// Output modes.
enum : int { PRN_MODE_DRIVER = 0, PRN_MODE_PASS_THROUGH = 1, PRN_MODE_FILE = 2, PRN_MODE_NONE = 3 };

// markFlags.
inline constexpr uint32_t MARK_SIX_COLOUR = 1u << 0;
inline constexpr uint32_t MARK_DEVICE_2 = 1u << 2;
inline constexpr uint32_t MARK_DEVICE_3 = 1u << 3;
// The same bits as the PostScript output reads them.
inline constexpr uint32_t MARK_OVERPRINT_BLACK = 1u << 2;
inline constexpr uint32_t MARK_TRAPPING = 1u << 3;
inline constexpr uint32_t MARK_FIXED_TRAP = 1u << 4;
inline constexpr uint32_t MARK_DEVICE_5 = 1u << 5;
inline constexpr uint32_t MARK_SUMMARY = 1u << 6;
// The printer marks.
inline constexpr uint32_t MARK_CROP = 1u << 7;
inline constexpr uint32_t MARK_FILE_INFO = 1u << 8;
inline constexpr uint32_t MARK_PAGE_NUMBER = 1u << 9;
inline constexpr uint32_t MARK_LABELS_INSIDE = 1u << 10;
inline constexpr uint32_t MARK_REGISTRATION = 1u << 11;
inline constexpr int MARK_REG_KIND_SHIFT = 12;  // bits 12-16: 1 to 4, any other the default
inline constexpr uint32_t MARK_REG_KIND_MASK = 31u << MARK_REG_KIND_SHIFT;
inline constexpr uint32_t MARK_COLOR_BARS = 1u << 17;
inline constexpr uint32_t MARK_DENSITY_PATCHES = 1u << 18;
inline constexpr uint32_t MARK_FIT_SHEET = 1u << 19;
inline constexpr uint32_t MARK_OUTER_EDGES_ONLY = 1u << 20;
inline constexpr uint32_t MARK_SETTING_21 = 1u << 21;
inline constexpr uint32_t MARK_SETTING_22 = 1u << 22;
// Colour output: control strips keep their inks' colours.
inline constexpr uint32_t MARK_IN_COLOR = 1u << 23;
inline constexpr uint32_t MARK_PREVIEW_RUNNING = 1u << 25;
inline constexpr uint32_t MARK_PREVIEW_26 = 1u << 26;
inline constexpr uint32_t MARK_PREVIEW_27 = 1u << 27;
// What the preview shows of the sheet (bits 21 and 22: page images at all, and only as bitmaps).
inline constexpr uint32_t MARK_PRINTABLE_OUTLINE = 1u << 28;
inline constexpr uint32_t MARK_TILE_LINES = 1u << 29;
inline constexpr uint32_t MARK_FOLDED_CORNER = 1u << 30;
inline constexpr uint32_t MARK_FRAMES_SHOWN = 1u << 31;

// colorFlags.
inline constexpr uint32_t COLOR_CROP_RECT = 1u << 0;  // the preview outlines the crop rectangle
inline constexpr uint32_t COLOR_MEASURED = 1u << 1;
inline constexpr uint32_t COLOR_OPTION_2 = 1u << 2;
inline constexpr uint32_t COLOR_OPTION_3 = 1u << 3;
inline constexpr uint32_t COLOR_NO_MONITOR_PROFILE = 1u << 10;
inline constexpr uint32_t COLOR_FONTS_FROM_REQUEST = 1u << 9;
inline constexpr uint32_t COLOR_SPOT_FOUNTAINS_AS_PROCESS = 1u << 8;
// What the measuring found in the job, for the prolog of its PostScript.
inline constexpr uint32_t COLOR_PLACES_EPS = 1u << 21;
inline constexpr uint32_t COLOR_HAS_TEXT = 1u << 22;
inline constexpr uint32_t COLOR_HAS_FOUNTAINS = 1u << 23;
inline constexpr uint32_t COLOR_ASK_SPOTS = 1u << 15;
inline constexpr uint32_t COLOR_EXT_49 = 1u << 17;
inline constexpr uint32_t COLOR_EXT_50 = 1u << 24;
inline constexpr uint32_t COLOR_GREY = 1u << 25;
inline constexpr uint32_t COLOR_ALL_BLACK = 1u << 26;
// What the preview draws.
inline constexpr uint32_t COLOR_TEXT_IN_BLACK = 1u << 27;
inline constexpr uint32_t COLOR_HIDE_TEXT = 1u << 28;
inline constexpr uint32_t COLOR_HIDE_IMAGES = 1u << 29;
inline constexpr uint32_t COLOR_HIDE_GRAPHICS = 1u << 31;

// deviceFlags.
inline constexpr uint32_t DEV_SPOT_PLATES_ONLY = 1u << 2;
inline constexpr uint32_t DEV_BEGUN = 1u << 3;
inline constexpr uint32_t DEV_REBUILD_CELLS = 1u << 4;
inline constexpr uint32_t DEV_DUPLEX = 1u << 5;
inline constexpr uint32_t DEV_COPIES = 1u << 6;
inline constexpr uint32_t DEV_POSTSCRIPT = 1u << 7;
inline constexpr uint32_t DEV_COLOR_PRINTER = 1u << 9;
inline constexpr uint32_t DEV_BANDS = 1u << 10;
inline constexpr uint32_t DEV_CENTRE = 1u << 11;
inline constexpr uint32_t DEV_EQUAL_MARGINS = 1u << 12;
inline constexpr uint32_t DEV_LAYOUT_OPTION = 1u << 13;  // even gaps from the paper
inline constexpr uint32_t DEV_NO_SHRINK = 1u << 15;
inline constexpr uint32_t DEV_CUSTOM_GRID = 1u << 16;
inline constexpr uint32_t DEV_KEEP_OPEN = 1u << 17;
inline constexpr uint32_t DEV_STYLE_MODIFIED = 1u << 18;
inline constexpr int DEV_PLATE_FILTER_SHIFT = 19;  // bits 19-22, 11 = all plates
inline constexpr uint32_t DEV_PLATE_FILTER_MASK = 15u << DEV_PLATE_FILTER_SHIFT;
inline constexpr uint32_t DEV_ALL_PLATES = 1u << 23;  // the preview shows every printing plate
inline constexpr uint32_t DEV_CLIP_BLEED = 1u << 25;

// callerOptions.
inline constexpr uint32_t CALLER_DOCUMENTS = 1u << 7;
inline constexpr uint32_t CALLER_OPTION_8 = 1u << 8;
inline constexpr uint32_t CALLER_GRID_CLIP = 1u << 9;
inline constexpr uint32_t CALLER_OWN_RECTS = 1u << 17;

// PagePlacement flags.
inline constexpr uint32_t PLACE_CENTRE = 1;
inline constexpr uint32_t PLACE_FIT = 2;
inline constexpr uint32_t PLACE_KEEP_PROPORTIONS = 4;

// PrintPageRec flags.
inline constexpr uint32_t PAGE_MEASURED = 1;

typedef int32_t (*PrnCancelQuery)(int32_t percent, PrintRequest* request);
typedef int32_t (*PrnDrawPage)(COutputDevice* chain, COutputDevice* head, int32_t page,
                               int32_t flag, PrintRequest* request);
typedef int32_t (*PrnPageIsLandscape)(PrintRequest* request, COutputDevice* chain,
                                      int32_t page, PrintRequest* same);
typedef int32_t (*PrnPageMap)(PrintRequest* request, int32_t page);

// The caller's custom grid (layout kind 8); lengths in thousandths of an inch.
struct CustomLayoutRec {
  int16_t value0, value1;
  int16_t marginLeft, marginTop, marginRight, marginBottom;
  int16_t columns, rows;
  int16_t unused;
  int16_t gapX, gapY;
  int16_t value2, value3;
};

struct PrintRequest {
  HWND ownerWindow;
  int32_t showProgress;
  int32_t forceProgress;
  uint32_t optionWord;
  int32_t deviceOption;
  int32_t documentCount;
  char** documentNames;
  int32_t interactive;
  int32_t callerInteger;
  uint32_t callerOptions;
  int32_t callerWords[6];
  int32_t unitCode;
  int32_t sourceKind;
  PrnCancelQuery cancelQuery;
  PrnDrawPage drawPage;
  PrnPageIsLandscape pageIsLandscape;
  intptr_t callbackWord;
  void* document;
  uint8_t targetSetup[20];
  PrintJob* job;
  uint8_t sourceCode;
  int32_t screenAngle;
  int32_t layoutKind, rows, columns;
  int32_t firstPageLeft;
  int32_t sourceSizeCode;
  PrnRect imageRect;
  int32_t pageCount;
  int32_t firstPage, lastPage;
  int32_t callerValue;
  char* titleText;
  char* documentPath;
  char* outputFolder;
  char* outputName;
  uint32_t colorOptions;
  HANDLE device;
  int32_t hasDevice;
  int32_t deviceWord;
  int32_t targetValue;
  uint32_t deviceOptions;
  int32_t deviceValue;
  double trapWidth, trapMinSize;
  ColorContext* colorContext;
  int32_t currentIndex;
  int32_t selectedCount;
  int32_t* selectedPages;
  CustomLayoutRec customLayout;
  void* fontUsage;
  int32_t extraValue;
  PrnPageMap pageMapFunction;
  int32_t pageRangeGiven;
  int32_t previewMenuId;
};

struct PagePlacement {
  uint32_t flags;
  PrnRect rect;  // from the paper's top-left corner, y down
};

struct PrintPageRec {
  uint32_t flags;
  int32_t pageNumber;
  int32_t measureCount;
  PrnRect rect;
  int32_t words[2];
  MemBlock* plateList;
  int32_t ownsPlacements;
  int32_t placementCount;
  PagePlacement* placements;
  HANDLE previewImages[6];
  int32_t previewMarks[2];  // 100 = owned by the page record
  RECT previewRects[6];  // the preview images' rectangles in their pixels
  int32_t plateStamps[2];  // the plate the second pair shows
};

// The state of the print dialogs; their own fields come with them.
struct PrintUiState {
  int32_t innerCount;
  void* inner;
  UINT_PTR statusTimer;  // the printer status refresh, 0 when none runs
  int32_t currentPrinter;  // the printer combo's entry the job prints on
  // The layout page: PRN_UI_UPDATING while it writes its own fields, the unit it shows lengths
  // in, the image's placement being edited and the page's own rectangle (both from the paper
  // corner, y down).
  uint32_t flags;
  uint8_t unitCode;
  PrnRect imageRect;
  PrnRect pageRect;
};
inline constexpr uint32_t PRN_UI_UPDATING = 1u << 1;

struct JobOptionBlock {
  uint32_t optionBits;
  char* texts[5];
  MemBlock* deviceMode;  // PRN_DEVICE_MODE_BYTES
};

struct ProgressTexts {
  int32_t loaded;
  char* texts[6];  // 30-byte buffers
  char* work;      // 260 bytes
  int32_t totalUnits, doneUnits, lastChainCount, lastPage, lastPlate, lastBands, lastTiles;
};

// PrintOutputState flags.
inline constexpr uint32_t OUTPUT_PREVIEW_ONLY = 1u << 1;  // the job draws on the preview

struct PrintOutputState {
  HWND progressWindow;
  char savedFolder[PRN_PATH_BYTES];
  uint32_t flags;
  int32_t pageNumber;
  MemBlock* plateList;
  void* plateData;
  MemBlock* fontUsage;
  void* fontData;
  MemBlock* fileList;
  ColorRec plateColor;
  PrnRect bandRect;
  alignas(8) uint8_t targetData[PRN_TARGET_DATA_BYTES];  // a GdiTargetData
  // The PostScript stream's state: fills of kinds 9 and 10 under way, the PS_STATE_* bits, the
  // nesting of tile procedure bodies, and the bytes that an ASCII85 text carries to its next row.
  int32_t procFillNesting;
  uint32_t psFlags;
  int32_t procDepth;
  int32_t a85CarryCount;
  uint8_t a85Carry[4];
  // Read from the print settings when the PostScript job begins.
  int32_t bitmapFontLimit;
  int32_t bitmapFontSizeLimit;
  int32_t blackOverprintThreshold;  // percent of black
  // The text writer's state: the font last selected (face, size, style bits, handling mode), the
  // width of its space, the text angle, the open show string and its position, and the text
  // operations since the last break.
  int32_t textFace, textSize;
  uint32_t textStyle;
  int32_t fontMode;
  int32_t spaceWidth;
  int32_t textAngle;
  int32_t stringOpen;
  int32_t stringX, stringY;
  int32_t textOps;
};

// The grid of layout kind 4096: columns x rows cells a side, row by row from the top.
struct LayoutGrid {
  int32_t columns;
  int32_t rows;
  ImposeSlot* frontCells;
  ImposeSlot* backCells;
  int32_t twoSided;
  int32_t gapX, gapY;
};

struct PrintJob {
  char title[PRN_TITLE_BYTES];
  uint8_t sourceCode;
  void* document;
  int32_t callerValue;
  int32_t screenAngle;
  PrnRect imageRect;
  PrnRect placeRect;
  int32_t marginLeft, marginTop, marginRight, marginBottom;
  PrnRect sheetRect;
  int32_t layoutKind;
  int32_t rows, columns;
  int32_t gapX, gapY;
  int32_t pageParity;
  char* pageRangeText;  // PRN_RANGE_TEXT_BYTES
  int32_t pageListCount;
  int32_t firstPage, lastPage;
  uint32_t outputFlags;
  uint32_t markFlags;
  uint32_t colorFlags;
  uint32_t deviceFlags;
  int32_t bleed;
  int32_t singlePlate;
  double scaleX, scaleY;
  int32_t targetValue;
  int32_t jobParameter;
  int32_t deviceValue;
  int32_t offsetX, offsetY;
  int32_t copies;
  int32_t savedCopies, savedDeviceCopies;
  int32_t psPathLimit;
  int32_t screenAngle2;
  uint16_t screenFrequency;
  // The halftone screens chosen: the screen type (0 to 2 built in, 3 the named definition
  // `screenDefinition`), and the preset, resolution and ruling of the preset lists.
  int16_t screenType;
  int32_t screenDefinition;
  int32_t screenPreset, screenResolution, screenRuling;
  int32_t plateCount;
  int32_t trapWidth, trapMinSize;
  int32_t tintSteps[PRN_TINT_STEPS];
  int32_t tintStepCount;
  char marksFileName[PRN_MARKS_NAME_BYTES];
  int32_t tileOverlap;
  int32_t tilesAcross;
  int32_t tileCount;
  int32_t tilePage, tileColumn;
  PrnRect tileImage;  // the tiled page's image, y up from the paper's centre
  int32_t platePagesBegun, sheetsBegun, tilesBegun, bandsOfPage;
  int32_t extraUnits;
  char outputName[PRN_PATH_BYTES];
  char documentPath[PRN_PATH_BYTES];
  char outputFolder[PRN_PATH_BYTES];
  char printerText[PRN_PRINTER_TEXT_BYTES];
  char* deviceName;
  char* driverName;
  char* portName;
  int32_t dpiX, dpiY;
  int32_t paperWidth, paperHeight;
  int32_t printableWidth, printableHeight;
  int32_t printableOffsetX, printableOffsetY;
  PrnRect printableRect;
  int32_t paperSizeCode;
  MemBlock* deviceMode;
  PrintPageRec* pageRecs;
  int32_t pageRecCount;
  int32_t* pageList;
  PrintRequest* request;
  ColorContext* colorContext;
  SheetLayout* sheetLayout;
  CellCursor* cellCursor;
  SheetCursor* sheetCursor;
  JobOptionBlock* optionBlock;
  ProgressTexts* progressTexts;
  uint8_t* targetData;  // inside outputState
  PrintUiState* dialogState;
  PrintOutputState* outputState;
  LayoutGrid gridRecord;
  HANDLE printerDevice;
  uint8_t cancelled;
  char markTexts0[64];
  char markTexts1[32];
  char markTexts2[32];
  char markTexts3[32];
  HWND previewWindow;
  void* preview;
  PreviewEditState* previewEdit;  // the preview's placed items, while a preview is open
  HWND previewFrame;
  HWND previewDialogBar;  // the print options dialog floating beside the preview
  uint32_t lastCancelPoll;
  COutputDevice* deviceChain;
  uint8_t targetSetup[20];
  PrnDrawPage drawPage;
  PrnPageIsLandscape pageIsLandscape;
  int32_t extraValue;
  PrnPageMap pageMapFunction;
  HMODULE driverExtLibrary;
  void* driverExtQuery;
  // Used by the print styles, the layout and paper pages and the PostScript output.
  uint8_t styleMask[10];
  char styleName[61];
  HWND styleCombo;  // the combo that shows the job's style while a dialog is up
  char layoutName[30];
  int32_t customLayoutId;
  int32_t paperIndex;
  char paperName[30];
  int32_t tileStepX, tileStepY;
  int32_t fountainSteps;
  // The options page's further settings and the one it shows.
  int32_t optionValues[PRN_OPTION_SETTINGS];
  int32_t optionShown;
  // The colour context's printer-table switch before the job began.
  int32_t savedAltProfile;
};

inline int PrnOutputMode(const PrintJob* job) {
  return int((job->outputFlags & OUT_MODE_MASK) >> OUT_MODE_SHIFT);
}
inline void PrnSetOutputMode(PrintJob* job, int mode) {
  job->outputFlags = (job->outputFlags & ~OUT_MODE_MASK) | (uint32_t(mode) << OUT_MODE_SHIFT);
}

PrintRequest* PrnRequestCreate();
PrintRequest* PrnRequestAlloc();
void PrnRequestFree(PrintRequest* request);
int PrnRequestSetDefaults(PrintRequest* request);
void PrnRequestToJob(PrintJob* job, PrintRequest* request);
void PrnJobToRequest(PrintRequest* request, PrintJob* job);
void PrnRequestCopy(PrintRequest* target, const PrintRequest* source);
int PrnRequestIsComposite(const PrintRequest* request);

PrintJob* PrnJobCreate();
void PrnJobSetDefaults(PrintJob* job);
// Makes the target a copy of the source with its own duplicate of every owned block; 0 when a
// duplicate cannot be made, with the target holding only blocks of its own (freeable).
int PrnJobCopy(PrintJob* target, const PrintJob* source);
PrintJob* PrnJobClone(const PrintJob* source);
int PrnJobFree(PrintJob* job);
int PrnJobIsSinglePage(const PrintJob* job);

JobOptionBlock* JobOptionBlockCreate();
void JobOptionBlockReset(JobOptionBlock* block);
int ProgressTextsCreate(PrintJob* job);
void ProgressTextsFree(PrintJob* job);
// Fills the progress window's formats on first use.
int ProgressTextsLoad(ProgressTexts* texts);
// Frees the records a job's run begins with: the output state, the dialog state, the sheet
// layout and its cursors, the option block, the progress texts and the page table.
void PrnJobFreeRunRecords(PrintJob* job);
// A zeroed output state in place of the job's (its printer target data at its end).
int PrnOutputStateCreate(PrintJob* job);
