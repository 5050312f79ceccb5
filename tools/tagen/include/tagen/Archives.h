#ifndef TAGEN_ARCHIVES_H
#define TAGEN_ARCHIVES_H

namespace prospectra {

// The archives of the demo installation. Each kind of archive the programs read appears at least once.
inline constexpr const char *baseArchive = "totala1.hpi";    // LZ77 chunks, outer encryption
inline constexpr const char *corpseArchive = "totala2.hpi";  // zlib
inline constexpr const char *storedArchive = "totala4.hpi";  // stored files
inline constexpr const char *packArchive = "mappack1.ufo";
inline constexpr const char *tropicalArchive = "Tropical Maps.ufo";
inline constexpr const char *coreContingency = "ccdata.ccx";
inline constexpr const char *worldsArchive = "worlds.gpf";
inline constexpr const char *patchArchive = "rev31.gp3";     // overrides a few definitions
inline constexpr const char *ignoredArchive = "extras.gp3";  // a .gp3 that the catalogue must not read
inline constexpr const char *outsideArchiveB = "TAMEChpi2000b.hpi";
inline constexpr const char *outsideArchive = "Tamechpi2000.hpi";
inline constexpr const char *looseMaps = "maps";             // the loose "maps" folder

} // namespace prospectra

#endif
