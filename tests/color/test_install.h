// Every colour test runs in the installation of tests/color/install_fixture.h, made once for
// the binary. Message boxes can be caught while a test runs.
#pragma once
#include "tests/caught_boxes.h"
#include "tests/color/install_fixture.h"
