#include "console/RunFrame.h"

using namespace prospectra;

int main(int argc, char **argv) { return runProspectra(argc, argv); }
