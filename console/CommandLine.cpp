#include "console/CommandLine.h"

int parseCommandLine(int, char **) { return 0; }
