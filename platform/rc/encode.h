// Encodes parsed dialogs, menus and accelerator tables into the byte layouts of
// platform/resource/format.h. Texts must already be well-formed UTF-8.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/rc/script.h"

std::vector<uint8_t> RcEncodeDialog(const RcDialog& dialog);
std::vector<uint8_t> RcEncodeMenu(const std::vector<RcMenuItem>& items);
std::vector<uint8_t> RcEncodeAccelerators(const std::vector<RcAccel>& entries);
