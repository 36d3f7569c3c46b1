#include "ui/controls/control_classes.h"

#include "framework/core/module_state.h"
#include "ui/controls/stand_in_class.h"

namespace {

StandInClass g_grid = {GRID_CLASS, 0};

BOOL Register(StandInClass* cls) { return StandInClassRegister(cls, AfxGetInstanceHandle()); }

}  // namespace

BOOL GridRegisterClass() { return Register(&g_grid); }
