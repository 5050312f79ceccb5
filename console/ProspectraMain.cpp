/*
 * Hands the command line, as ProgramArguments presents it, to runProspectra and returns its
 * status.
 */
#include "console/RunFrame.h"
#include "base/ProgramArguments.h"

using namespace prospectra;

int main(int argc, char **argv) {
    ProgramArguments arguments(argc, argv);
    return runProspectra(arguments.count(), arguments.values());
}
