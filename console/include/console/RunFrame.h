#pragma once
namespace prospectra {

// The frame around the console program's one run.

// Exit status of the console program. Nothing in the system depends on it but scripts and tests.
enum ExitStatus {
    kExitDone = 0,       // the run did its job, or help was shown
    kExitUsage = 1,      // a usage error
    kExitRunFailed = 2,  // an error ended the run
    kExitDeclined = 3,   // no picture was written: its overwrite was declined, or the question went unanswered
};

int runProspectra(int argc, char **argv);

} // namespace prospectra
