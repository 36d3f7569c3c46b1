// What the selection feedback asks of the application shell: a view's mapping of the image, the
// outline preferences and one turn of the message loop. The shell installs the table at
// start-up; until then, and for every entry left null, views map 1:1, the editable objects are
// outlined, every non-zero mask level counts, and no message is pumped.
#pragma once

class CView;
struct DrawContext;

struct InteractionHooks {
  DrawContext* (*viewContext)(CView* view);  // null: the view maps 1:1
  int (*objectOutlineChoice)();  // 1 the editable objects are outlined, 0 the visible ones
  int (*maskThreshold)();        // the level from which a mask pixel is outlined
  int (*objectMaskThreshold)();  // the same for the objects' masks
  int (*pumpMessage)();          // one waiting message handled; 0 when the program ends
};

// Installs the table (null: none) over the defaults; entries left null keep their default.
void InteractionSetHooks(const InteractionHooks* hooks);
const InteractionHooks& InteractionHooksOf();
