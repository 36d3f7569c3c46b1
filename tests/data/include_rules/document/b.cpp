#include "document/a.h"
