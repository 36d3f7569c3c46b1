#include "tools/settings/fill_context.h"

FillContext* FillContextCreate(ColorContext*) { return nullptr; }
void FillContextDestroy(FillContext*) {}
void FillContextSetName(FillContext*, const char*) {}
void FillContextSetMaxBitmap(FillContext*, int32_t) {}
void FillContextSetSizeA(FillContext*, int32_t) {}
void FillContextSetSizeB(FillContext*, int32_t) {}
void FillContextSetFlagA(FillContext*, int32_t) {}
void FillContextSetFlagB(FillContext*, int32_t) {}

int FillSettingsStartup() { return 1; }
void FillSettingsExit() {}
