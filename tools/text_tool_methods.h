// The automation methods that replay the text tool's recorded command: the settings call sets
// the server's text tool and its script tool state, the text call renders the text there.
// GUI thread only.
#pragma once

// Registers their rows (77 and 78) in the dispatch map.
void TextToolRegisterMethods();
