// Turns picture files into the stored forms of bitmap, icon and cursor resources: a .bmp file
// gives its packed DIB; an .ico or .cur file gives the DIB of its first picture (a cursor
// prefixed by its hot spot).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool RcBitmapFromBmp(const std::vector<uint8_t>& file, std::vector<uint8_t>* out,
                     std::string* error);

// `cursor` asks for a .cur file and the cursor form; otherwise an .ico file and the icon form.
bool RcIconFromFile(const std::vector<uint8_t>& file, bool cursor, std::vector<uint8_t>* out,
                    std::string* error);
