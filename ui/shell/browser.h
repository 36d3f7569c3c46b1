// Opening a document or an address in the user's web browser through xdg-open, which gets the
// text as its one argument (no shell sees it).
#pragma once

void OpenInBrowser(const char* text);
