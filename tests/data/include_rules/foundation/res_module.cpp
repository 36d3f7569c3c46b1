#include "foundation/report.h"
