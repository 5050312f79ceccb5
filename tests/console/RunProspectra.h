#pragma once
// The built console program run as a user runs it: in an installation's working directory.
#include <string>
#include <utility>
#include <vector>

#include "tests/common/Installation.h"
#include "tests/common/ChildProcess.h"

inline testing_support::ChildResult runProspectra(const Installation &install, std::vector<std::string> args,
                                                  const std::string &input = "") {
    args.insert(args.begin(), std::string(PROSPECTRA_BIN_DIR) + "/prospectra");
    testing_support::ChildOptions options;
    options.workingDirectory = install.workDir();
    options.input = input;
    return testing_support::runChild(args, options);
}
