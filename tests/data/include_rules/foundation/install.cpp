#include "foundation/install_check.h"
