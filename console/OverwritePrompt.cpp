/*
 * Puts a yes, no or all question to the user and repeats it until one character settles it or the
 * input ends.
 */
#include "console/OverwritePrompt.h"

namespace prospectra {

OverwriteAnswer askOverwrite(std::istream &answers, std::ostream &console, const std::string &name) {
    for (;;) {
        console << name << " already exists.  Overwrite? [y/n/a]: " << std::flush;
        char answer = 0;
        if (!(answers >> answer)) {
            // Nobody is there to consent: end the question's line and decline.
            console << std::endl;
            return OverwriteAnswer::No;
        }
        switch (answer) {
        case 'y': case 'Y': return OverwriteAnswer::Yes;
        case 'n': case 'N': return OverwriteAnswer::No;
        case 'a': case 'A': return OverwriteAnswer::All;
        // Blanks are skipped and characters read singly: after "xy", x repeats the question and y
        // answers it.
        default: break;
        }
    }
}

} // namespace prospectra
