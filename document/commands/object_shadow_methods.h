// The automation method of the shadow command (call 297): the twelve values the command
// records, in the same order, or its dialog when the call leaves them out.
#pragma once

// Registers its row in the dispatch map.
void ObjectShadowRegisterMethods();
