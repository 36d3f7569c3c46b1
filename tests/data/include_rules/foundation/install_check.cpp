#include "foundation/install.h"
