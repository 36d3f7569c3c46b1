// The What's This pop-up of the help engine: one at a time, on the calling thread.
#pragma once
#include <string>

#include "platform/base/types.h"

// Shows `text` in a pop-up at the pointer, kept on the screen, replacing one shown before; it
// holds the mouse until the next click, which closes it.
void HelpPopupShow(const std::string& text);
void HelpPopupClose();
