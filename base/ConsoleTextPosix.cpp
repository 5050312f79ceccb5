#include "ProgramArgumentsPlatform.h"

namespace prospectra {

// A terminal here shows the bytes as they are.
void showUtf8OnConsole() {}

} // namespace prospectra
