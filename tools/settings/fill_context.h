// The fill module's context, made over a colour context at start-up and destroyed at exit,
// and the current fill settings. Without the fill module there is no context: every setter
// takes a null context and does nothing, and the current fill has nothing to load or save.
#pragma once
#include <cstdint>

struct ColorContext;
struct FillContext;

// Null while there is no fill module.
FillContext* FillContextCreate(ColorContext* colors);
void FillContextDestroy(FillContext* context);
void FillContextSetName(FillContext* context, const char* name);
void FillContextSetMaxBitmap(FillContext* context, int32_t bytes);
void FillContextSetSizeA(FillContext* context, int32_t value);
void FillContextSetSizeB(FillContext* context, int32_t value);
void FillContextSetFlagA(FillContext* context, int32_t value);
void FillContextSetFlagB(FillContext* context, int32_t value);

// Loads the current fill settings; 1.
int FillSettingsStartup();
// Saves them and frees the swatch.
void FillSettingsExit();
