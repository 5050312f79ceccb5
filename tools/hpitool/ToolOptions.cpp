/*
 * Turns the command line into a ToolOptions, or into an error text and no result. One pass sorts
 * the arguments into options, whose values are checked and stored as they are met, and plain
 * words, of which the first becomes the command. The number of remaining words is checked against
 * the command only after the pass, so options may stand before, between or after them.
 */
#include "ToolOptions.h"

#include <charconv>
#include <string_view>

namespace prospectra {

const char *const kToolUsage =
    "Usage:\n"
    "  hpitool list ARCHIVE\n"
    "  hpitool extract ARCHIVE FOLDER [INNER-PATH...]\n"
    "  hpitool pack [--method stored|lz77|zlib] [--key N] [--encrypt-chunks on|off] FOLDER ARCHIVE\n"
    "\n"
    "list     prints the size and inner path of every file of ARCHIVE.\n"
    "extract  writes every file and folder of ARCHIVE into FOLDER, inner directories becoming folders;\n"
    "         or only the INNER-PATHs (\\ or /, any case), a directory with everything in it.\n"
    "pack     writes every file and folder under FOLDER into a new ARCHIVE, replacing it when complete.\n"
    "         --method: stored (0), lz77 (1) or zlib (2, the default).\n"
    "         --key: outer encryption key 0..255, decimal or 0x hex (0, the default, for none).\n"
    "         --encrypt-chunks: inner encryption of compressed chunks (on by default, as the game's).\n";

namespace {

// A method's number is its place in the names, so "zlib" and "2" both give 2; reordering them
// would change what is packed. On failure method keeps its value.
bool parseMethod(std::string_view text, int &method)
{
    const std::string_view names[] = {"stored", "lz77", "zlib"};
    for (int i = 0; i < 3; ++i)
        if (text == names[i] || text == std::to_string(i)) {
            method = i;
            return true;
        }
    return false;
}

// Decimal, or hexadecimal after "0x": a leading zero is no octal prefix, so "077" is 77 as a user reads it.
bool parseKey(const std::string &text, int &key)
{
    // A bare "0x" is too short to count as hexadecimal; it is read as decimal, stops at the x and
    // is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char *first = text.data() + (hex ? 2 : 0);
    const char *last = text.data() + text.size();
    unsigned value = 0;
    auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // Comparing end with last refuses trailing characters, as in "12a". An empty text, a minus
    // sign or a number too large for unsigned already comes back as an error.
    if (error != std::errc() || end != last || value > 255)
        return false;
    key = int(value);
    return true;
}

bool parseSwitch(std::string_view text, bool &on)
{
    if (text == "on" || text == "yes" || text == "1") {
        on = true;
        return true;
    }
    if (text == "off" || text == "no" || text == "0") {
        on = false;
        return true;
    }
    return false;
}

// Lets the parser look at the next argument without consuming it or changing an option.
bool isSwitchWord(std::string_view text)
{
    bool ignored = false;
    return parseSwitch(text, ignored);
}

bool applyOption(ToolOptions &options, std::string_view name, const std::string &value, std::string &error)
{
    bool ok = false;
    if (name == "--method")
        ok = parseMethod(value, options.method);
    else if (name == "--key")
        ok = parseKey(value, options.key);
    else if (name == "--encrypt-chunks")
        ok = parseSwitch(value, options.encryptChunks);
    else {
        error = "unknown option " + std::string(name);
        return false;
    }
    if (!ok)
        error = "bad value '" + value + "' for " + std::string(name);
    return ok;
}

} // namespace

std::optional<ToolOptions> parseToolOptions(int argc, char **argv, std::string &error)
{
    ToolOptions options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A single dash does not start an option: "-x" is taken as a plain word.
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (options.command.empty())
                options.command = arg;
            else
                options.arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Without an equals sign the name is the whole argument. "--key=0x10" splits into "--key"
        // and "0x10", while "--key=" gives an empty value, which parseKey refuses.
        size_t equals = arg.find('=');
        std::string name = arg.substr(0, equals);
        std::string value;
        if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (name == "--encrypt-chunks" && !(i + 1 < argc && isSwitchWord(argv[i + 1])))
            value = "on"; // a bare switch turns it on
        else if (i + 1 < argc)
            value = argv[++i];
        else {
            error = "missing value for " + name;
            return std::nullopt;
        }
        if (!applyOption(options, name, value, error))
            return std::nullopt;
    }
    if (options.command.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    // main indexes the arguments by these counts, so both must change together.
    bool fits = options.command == "list"      ? options.arguments.size() == 1
                : options.command == "extract" ? options.arguments.size() >= 2
                : options.command == "pack"    ? options.arguments.size() == 2
                                               : false;
    if (!fits) {
        bool known = options.command == "list" || options.command == "extract" || options.command == "pack";
        error = known ? "wrong arguments for '" + options.command + "'" : "unknown command '" + options.command + "'";
        return std::nullopt;
    }
    return options;
}

} // namespace prospectra
