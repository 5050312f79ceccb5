#include "console/RunFrame.h"

int runProspectra(int, char **) { return 0; }
