#include "console/ProfilePass.h"

bool runProfilingPass() { return true; }
