#pragma once
#include "document/b.h"
