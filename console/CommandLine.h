#pragma once
// The console program's command line: fills the run settings and the feature filter.

// 1 when the run may go on, 0 when it must stop (help shown, or a usage error already reported).
int parseCommandLine(int argc, char **argv);
