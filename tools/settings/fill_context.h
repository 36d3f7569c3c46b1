// The fill module's context: made over a colour context at start-up, handed to every fill
// dialog and destroyed at exit. The module counts its users; the last destroy shuts down what
// the fill dialogs started. The context's record and its kept states are the module's.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct ColorContext;
struct ImageHeader;

inline constexpr int FILL_NAME_CHARS = 32;
inline constexpr int FILL_PATH_CHARS = 260;
inline constexpr int32_t FILL_DEFAULT_ANGLE_SNAP = 15000000;  // 15 degrees in millionths
inline constexpr int32_t FILL_DEFAULT_STEPS = 256;

// A preview state a pattern page may keep between runs; released with the context.
struct FillKeptPreview {
  void* patternSource;
  void* vectorSource;  // only for the vector kind
  int32_t kind;
  uint32_t tempBlock;
};

struct FillContext {
  ColorContext* colors;
  FillKeptPreview* keptPreview1;
  FillKeptPreview* keptPreview2;
  void* scratch;                 // malloc'd
  ImageHeader* referenceImage;   // the caller's, lent for one dialog
  int32_t angleSnap;             // millionths of a degree
  int32_t defaultSteps;          // shown while a fountain's own steps are automatic
  int32_t maxSteps;
  uint8_t flag;
  int32_t reserved1;
  int32_t option;
  int32_t rasterPreviews;        // previews by the raster renderer in the reference image's type
  int32_t reserved2;
  char name[FILL_NAME_CHARS];    // given to the filter layer
  void* kit;                     // the module's shared drawing kit
  HCURSOR waitCursor;
  char patternFile[FILL_PATH_CHARS];  // the current full-colour pattern's file
};

// The name a context starts with, and the one the fountain dialog takes as "no textures".
inline constexpr char FILL_BUILTIN_NAME[] = "LimnerFil";

// A new zeroed context with its defaults, null when memory runs out. The first one starts the
// rendering engine.
FillContext* FillContextCreate(ColorContext* colors);
// Frees the context (null accepted) and drops one user; the last user shuts the module down.
void FillContextDestroy(FillContext* context);
// Each setter answers the context; a null context is ignored.
FillContext* FillContextSetName(FillContext* context, const char* name);
FillContext* FillContextSetAngleSnap(FillContext* context, int32_t millionths);
FillContext* FillContextSetDefaultSteps(FillContext* context, int32_t count);
FillContext* FillContextSetMaxSteps(FillContext* context, int32_t count);
FillContext* FillContextSetOption(FillContext* context, int32_t flag);
FillContext* FillContextSetRasterPreviews(FillContext* context, int32_t flag);

// The number of contexts alive (for the module's life).
int FillContextUsers();
