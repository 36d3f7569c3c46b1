#include "foundation/res_module.h"
