// A control class whose control is still to come: registered over the default window
// procedure, so that start-up and dialog templates find it, for the resource module and the
// program module, counted so that it stays while any user needs it. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct StandInClass {
  const char* name;
  int users;
};

// 1 when registered (the first user registers it).
BOOL StandInClassRegister(StandInClass* cls, HINSTANCE module);
// One user less; the last removes the class.
void StandInClassUnregister(StandInClass* cls, HINSTANCE module);
