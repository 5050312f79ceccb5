#pragma once
// Reader of one game map (TNT file) on an input stream that belongs to the caller: size in cells, a
// terrain level for every cell, and the feature standing on every cell.
#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "base/Result.h"
#include "maps/Palette.h"

namespace prospectra {

// The header fields the reader uses; all signed 32-bit, positions are byte offsets from the file start.
struct TNTHeader {
    int32_t width = 0;  // in cells; tiles are 2 x 2 cells
    int32_t height = 0;
    int32_t tileMapPosition = 0;
    int32_t attributePosition = 0;
    int32_t tileGraphicsPosition = 0;
    int32_t tileCount = 0;
    int32_t featureCount = 0;
    int32_t featureNamePosition = 0;
    // Cells whose ground height lies below it are under water. The game's own maps keep it within 0 to
    // 255, the range of a height; the reader takes any value and leaves its meaning to the caller.
    int32_t seaLevel = 0;
};

class TNTFile {
public:
    static constexpr size_t kHeaderSize = 48;
    static constexpr size_t kFeatureEntrySize = 132; // a 32-bit number, then a zero-terminated name
    static constexpr size_t kNameFieldSize = 128;
    static constexpr size_t kCellAttributeSize = 4;   // height, feature number (16 bits), one unused byte
    static constexpr size_t kTileGraphicSize = 1024;

    // Attaches the stream and reads the header and the feature names; may be called again on another stream.
    // A header with negative fields, or with more cells or names than the file can hold, is refused.
    // Errors name the reader's step as their origin ("TNTFile::setStream").
    prospectra::Result<void> setStream(std::istream &stream);
    // Every tile's mean palette index; needed before getTerrainAt.
    prospectra::Result<void> readTileAverages();
    // The tile average of the tile under cell (x, y).
    prospectra::Result<uint8_t> getTerrainAt(int32_t x, int32_t y);
    // Every tile's four 16 x 16 quarters in the palette's colours, each channel the mean over the quarter's
    // 256 pixels rounded down; needed before getTerrainColourAt. Fails as readTileAverages does.
    prospectra::Result<void> readTileColours(const Palette &palette);
    // The colour of the quarter of its tile that cell (x, y) covers: column x mod 2, row y mod 2 of the
    // tile's quarters. Fails as getTerrainAt does.
    prospectra::Result<PaletteColour> getTerrainColourAt(int32_t x, int32_t y);
    // The name of the feature on cell i = y * width + x, or nullptr when there is none. The name stays
    // valid until the next setStream.
    prospectra::Result<const std::string *> getAnimationNameAt(int64_t i);

    // Row y in one read, for callers that visit every cell: terrainRow fills out[0..width) with what
    // getTerrainAt(x, y) gives, featureRow answers the feature numbers of the row's cells (a number not below
    // featureNames().size() means no feature; valid until the next call). Both refuse (false, null) a row
    // that does not lie wholly inside the stream or holds a tile number out of bounds; the caller then asks
    // cell by cell and meets the errors in their order.
    bool terrainRow(int32_t y, uint8_t *out);
    // As terrainRow, with what getTerrainColourAt(x, y) gives as three bytes per cell: red, green, blue.
    bool terrainColourRow(int32_t y, uint8_t *out);
    const uint16_t *featureRow(int32_t y);
    // The ground height of each cell of row y (byte 0 of its attributes); refused as featureRow is.
    const uint8_t *heightRow(int32_t y);

    const TNTHeader &header() const { return m_header; }
    int32_t width() const { return m_header.width; }
    int32_t height() const { return m_header.height; }
    const std::vector<std::string> &featureNames() const { return m_featureNames; }
    const std::vector<uint8_t> &tileAverages() const { return m_tileAverages; }

    // Quarters of a tile, in the order of the tile's rows: top left, top right, bottom left, bottom right.
    using TileQuarters = std::array<PaletteColour, 4>;

private:
    bool streamFailed() const { return !m_stream || !*m_stream; }
    bool readAt(int64_t position, uint8_t *buffer, size_t count);
    // How many whole records of recordSize, up to wanted, lie between position and the end of the stream.
    int64_t recordsAvailable(int64_t position, int64_t wanted, size_t recordSize) const;
    prospectra::Result<void> readHeader();
    prospectra::Result<void> requireCellAttributes() const;
    prospectra::Result<void> readFeatureNames();
    // The tile count, refused (with origin) when the file cannot hold that many tile graphics.
    prospectra::Result<size_t> checkedTileCount(const char *origin) const;
    // Visits every tile graphic's bytes in order, after checkedTileCount.
    template <typename Visit> prospectra::Result<void> readTileGraphics(Visit visit);
    prospectra::Result<void> loadTileMap();
    // The tile number under cell (x, y), from the table or read on its own; not checked against the tiles.
    prospectra::Result<uint16_t> tileNumberAt(int32_t x, int32_t y);
    // Calls store(x, tile number, quarter) for each cell of row y, or refuses the row as terrainRow does.
    template <typename Store> bool fillTerrainRow(int32_t y, size_t tileCount, Store store);
    struct RowWindow {
        int64_t position = 0;
        std::vector<uint8_t> bytes;
    };
    const uint8_t *readRow(RowWindow &window, int64_t position, size_t count);
    // The four attribute bytes of each cell of row y, read whole; null where featureRow is refused.
    const uint8_t *attributeRow(int32_t y);
    prospectra::Result<void> loadCellFeatures();

    std::istream *m_stream = nullptr;
    int64_t m_streamLength = 0;
    TNTHeader m_header;
    std::vector<std::string> m_featureNames;
    std::vector<uint8_t> m_tileAverages;
    std::vector<TileQuarters> m_tileColours;
    // The tile map and the cells' feature numbers, read in large blocks on first use instead of one seek
    // per cell. They hold only entries that lie wholly inside the stream; any other request falls back to
    // reading its few bytes at its own position, so results and errors are those of per-cell reads.
    bool m_tileMapLoaded = false;
    std::vector<uint16_t> m_tileMap;
    bool m_cellFeaturesLoaded = false;
    std::vector<uint16_t> m_cellFeatures;
    // The tile map and the cell attributes around the rows last asked for, and one row's feature numbers.
    RowWindow m_tileRows;
    RowWindow m_cellRows;
    std::vector<uint16_t> m_rowFeatures;
    std::vector<uint8_t> m_rowHeights;
};

} // namespace prospectra
