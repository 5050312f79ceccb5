#include "console/RunFrame.h"

int main(int argc, char **argv) { return runProspectra(argc, argv); }
