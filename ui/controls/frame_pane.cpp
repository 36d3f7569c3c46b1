/*
 * Gives CFramePane the run-time class that dynamic creation needs.
 */
#include "ui/controls/frame_pane.h"

IMPLEMENT_DYNCREATE(CFramePane, CCmdTarget)
