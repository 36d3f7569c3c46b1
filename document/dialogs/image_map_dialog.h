// The image map dialog (template 12181), asked when a document whose objects carry links is
// saved in a format that can go with an image map: the map's style, the files' base name, the
// map's name, a default link and the information lines the map files carry.
#pragma once

#include "io/export/image_maps.h"

// Runs the dialog over the active window with the choices as the caller set them (the style
// and the information switch start at 0 all the same). IDOK with the choices as the user left
// them, IDCANCEL when the user abandoned the maps, 0 when the dialog could not be shown. With no
// one to answer (a batch, no display) it is not shown: IDOK with the values it opens with, or 0
// (the missing name told as the dialog's OK tells it) when they lack a name the files need.
int ImageMapDialog(ImageMapOptions* options);
