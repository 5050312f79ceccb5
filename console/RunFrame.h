#pragma once
// The frame around the console program's one run. Returns the process exit status.
int runProspectra(int argc, char **argv);
