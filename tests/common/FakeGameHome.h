#pragma once
// Home folders where players keep the game on Linux, fabricated for tests: a Wine prefix whose system
// registry names the game's folder, and Steam libraries with their list of library folders.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline void writeText(const std::filesystem::path &path, const std::string &text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A prefix's system.reg as Wine writes it, around the game's uninstall key (below `parent`) holding
// `dirLine`: other keys, a "Dir" of another program, escapes, numbers, binary values over two lines.
inline std::string wineSystemReg(
    const std::string &dirLine,
    const std::string &parent = R"(Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall)") {
    return std::string(R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win32

[Software\\Cavedog\\Total Annihilation] 1734270000
#time=1db4e7a9c5f3e20
"Dir"="C:\\Wrong"

[Software\\Classes\\.hpi] 1734270000
#time=1db4e7a9c5f3e20
@="TotalA.Archive"

)") + "[" + parent + R"(\\Total Annihilation] 1734270123
#time=1db4e7aa0b1c2d3
"DisplayName"="Total Annihilation"
)" + dirLine + R"(
"EstimatedSize"=dword:0001a2b0
"Publisher"="Cavedog Entertainment \xa9 1997"
"UninstallString"="C:\\windows\\IsUninst.exe -f\"C:\\Cavedog\\TotalA\\DeIsL1.isu\""

[Software\\Wine\\Drives] 1734270000
#time=1db4e7a9c5f3e20
"c:"="hd"
"Serial"=hex:de,ad,be,ef,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,\
  00,00,00,00
)";
}

// The installer's value for C:\Cavedog\TotalA, escaped as in the file.
inline const std::string kWineDirLine = R"("Dir"="C:\\Cavedog\\TotalA")";

// A prefix as winecfg leaves it: dosdevices/c: a relative link to drive_c, z: to the root.
inline std::filesystem::path makeWinePrefix(const std::filesystem::path &at, const std::string &systemReg) {
    std::filesystem::create_directories(at / "drive_c");
    std::filesystem::create_directories(at / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", at / "dosdevices" / "c:");
    std::filesystem::create_directory_symlink("/", at / "dosdevices" / "z:");
    writeText(at / "system.reg", systemReg);
    return at;
}

// libraryfolders.vdf as Steam writes it, listing the given libraries.
inline std::string steamLibraryList(const std::vector<std::filesystem::path> &libraries) {
    std::string text = "\"libraryfolders\"\n{\n";
    for (size_t i = 0; i < libraries.size(); ++i)
        text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i].string() +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"298030\"\t\t\"754152308\"\n\t\t}\n\t}\n";
    return text + "}\n";
}

} // namespace testing_support
