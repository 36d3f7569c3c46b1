/*
 * Counts the users of a control class, registering it for the first and removing it when the last
 * one leaves; an unmatched removal changes nothing.
 */
#include "ui/controls/stand_in_class.h"

#include "foundation/ui/ui_classes.h"
#include "platform/user/window.h"

BOOL StandInClassRegister(StandInClass* cls, HINSTANCE module) {
  if (cls->users > 0 || UiRegisterControlClass(module, cls->name, CS_DBLCLKS, DefWindowProcA)) {
    ++cls->users;
    return TRUE;
  }
  UiUnregisterClassTwice(cls->name, module);
  return FALSE;
}

void StandInClassUnregister(StandInClass* cls, HINSTANCE module) {
  if (cls->users > 0 && --cls->users == 0) UiUnregisterClassTwice(cls->name, module);
}
