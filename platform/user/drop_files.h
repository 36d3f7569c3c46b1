// The block of dropped files (HDROP): the paths of a drop, as the window layer makes it from the
// file URIs another program offers, read with DragQueryFileA and freed with DragFinish by the
// window that got it. The readers check the block whole and read nothing outside it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/types.h"

typedef HANDLE HDROP;

#define WM_DROPFILES 0x0233  // wParam: the HDROP, which the window frees with DragFinish

// The local paths of a text/uri-list: its file URIs (file:/path, file:///path, or with this
// machine's `host` or localhost), percent-decoded. Comments, other schemes, other hosts, bad
// escapes, and paths with a zero byte or a fragment are left out.
std::vector<std::string> DropPathsFromUriList(const void* bytes, size_t size,
                                              const std::string& host);
// A block of the paths and the point of the drop (client coordinates of the window it goes
// to); 0 when memory runs out.
HDROP DropFilesMake(const std::vector<std::string>& paths, POINT point);

// With `index` 0xFFFFFFFF the number of paths; with a null `name` the length of the path at
// `index`; else the path copied into `name` (at most `size` - 1 bytes, cut on a character
// boundary, with the terminating zero), and the bytes copied. 0 for an index outside the
// block's paths or a block that does not hold them.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR name, UINT size);
void DragFinish(HDROP drop);
