/*
 * Reads a map from a caller's stream: header and feature names at once in setStream, tile averages
 * and colours on request, tile numbers and cell features when first asked for. Lookups of single
 * cells use tables loaded on first use, while the row functions serve from windows of raw bytes
 * read ahead. setStream has to come first, and terrain lookups also need their tile table:
 * readTileAverages for getTerrainAt and terrainRow, readTileColours for getTerrainColourAt and
 * terrainColourRow. Bytes are read through readAt, and a failed stream is not cleared here, so
 * later reads fail too.
 */
#include "maps/TNTFile.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/ByteReader.h"

namespace prospectra {

using prospectra::Error;
using prospectra::Result;

namespace {

// Records read at once while filling tables: large enough to make reads cheap, small enough not to matter.
constexpr int64_t kBlockBytes = 256 * 1024;

// Origins put into errors. Helpers use the origin of the public call they serve, so loadTileMap
// reports as getTerrainAt.
const char *const kSetStream = "TNTFile::setStream";
const char *const kGetTerrainAt = "TNTFile::getTerrainAt";
const char *const kGetAnimationNameAt = "TNTFile::getAnimationNameAt";

Result<void> requireNotNegative(int32_t value, const char *field) {
    if (value < 0)
        return Error{kSetStream, std::string("Corrupt map header: negative ") + field + " (" +
                                     std::to_string(value) + ")"};
    return {};
}

std::string nameField(std::span<const uint8_t> field) {
    // A name ends at its first zero byte; one that fills the whole field without a zero is taken
    // at full length.
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return std::string(field.begin(), end);
}

} // namespace

// Succeeds only when all the bytes asked for arrive. A negative position is refused before the
// stream is touched, but a read past the end sets the stream's fail state, which then makes every
// later call here return false.
bool TNTFile::readAt(int64_t position, uint8_t *buffer, size_t count) {
    if (position < 0 || streamFailed())
        return false;
    m_stream->seekg(position);
    m_stream->read(reinterpret_cast<char *>(buffer), std::streamsize(count));
    return bool(*m_stream) && size_t(m_stream->gcount()) == count;
}

// Counts the whole records between position and the end of the stream, at most the number wanted.
// With a stream of 109 bytes, position 100, records of 4 bytes and 5 wanted, 9 / 4 leaves 2; the
// odd byte is not counted. Callers compare the result with what they wanted to notice a table that
// is cut short.
int64_t TNTFile::recordsAvailable(int64_t position, int64_t wanted, size_t recordSize) const {
    if (position < 0 || position >= m_streamLength || wanted <= 0)
        return 0;
    return std::min(wanted, (m_streamLength - position) / int64_t(recordSize));
}

Result<void> TNTFile::setStream(std::istream &stream) {
    // Only the pointer is kept, so the stream must stay alive for as long as lookups are made.
    m_stream = &stream;
    m_featureNames.clear();
    // The tables filled on first use and the row windows belong to the previous stream; left in
    // place, they would answer for the old map.
    m_tileMapLoaded = m_cellFeaturesLoaded = false;
    m_tileMap.clear();
    m_cellFeatures.clear();
    m_tileRows = RowWindow{};
    m_cellRows = RowWindow{};
    if (!stream)
        return Error{kSetStream, "Bad stream"};
    // The header goes first because the two steps after it take their positions and counts from
    // its fields.
    if (Result<void> read = readHeader(); !read)
        return read;
    if (Result<void> held = requireCellAttributes(); !held)
        return held;
    return readFeatureNames();
}

// Every cell has its attributes in the file. A header claiming more cells than that is refused here,
// before the caller allocates pictures of the map's size for it.
Result<void> TNTFile::requireCellAttributes() const {
    // Multiplied in 64 bits, as two large 32-bit sides would overflow an int. A map of zero cells
    // passes, since 0 available is not less than 0 wanted.
    const int64_t cells = int64_t(m_header.width) * m_header.height;
    if (recordsAvailable(m_header.attributePosition, cells, kCellAttributeSize) < cells)
        return Error{kSetStream, "Corrupt map header: " + std::to_string(m_header.width) + " x " +
                                     std::to_string(m_header.height) + " cells exceed what the map file can hold"};
    return {};
}

Result<void> TNTFile::readHeader() {
    // The length is measured once here and bounds every later size check, so the stream should not
    // shrink while it is in use. A stream that cannot tell its position gives -1, refused below.
    m_stream->seekg(0, std::ios::end);
    m_streamLength = m_stream->tellg();
    std::array<uint8_t, kHeaderSize> bytes{};
    if (m_streamLength < 0 || !readAt(0, bytes.data(), bytes.size()))
        return Error{kSetStream, "Bad stream while reading feature names"};
    prospectra::ByteReader in(bytes);
    // The first four bytes are skipped without being checked; the fields after them must be read
    // in exactly this order.
    if (!(in.skip(4) && in.i32le(m_header.width) && in.i32le(m_header.height) &&
          in.i32le(m_header.tileMapPosition) && in.i32le(m_header.attributePosition) &&
          in.i32le(m_header.tileGraphicsPosition) && in.i32le(m_header.tileCount) &&
          in.i32le(m_header.featureCount) && in.i32le(m_header.featureNamePosition) && in.i32le(m_header.seaLevel)))
        return Error{kSetStream, "Bad stream while reading feature names"};
    // These fields become sizes and offsets, so a negative one is refused by name. The sea level
    // is not among them and may be negative.
    const std::pair<int32_t, const char *> fields[] = {
        {m_header.width, "width"},
        {m_header.height, "height"},
        {m_header.tileMapPosition, "tile map position"},
        {m_header.attributePosition, "attribute position"},
        {m_header.tileGraphicsPosition, "tile graphics position"},
        {m_header.tileCount, "tile count"},
        {m_header.featureCount, "feature count"},
        {m_header.featureNamePosition, "feature name position"},
    };
    for (const auto &[value, field] : fields)
        if (Result<void> checked = requireNotNegative(value, field); !checked)
            return checked;
    return {};
}

Result<void> TNTFile::readFeatureNames() {
    const int64_t count = m_header.featureCount;
    // Bounds the count by the stream's length before the resize, so that a corrupt header cannot
    // ask for a huge allocation. It ignores where the table starts; recordsAvailable accounts for
    // that below.
    if (count > m_streamLength / int64_t(kFeatureEntrySize))
        return Error{kSetStream, "Corrupt map header: feature count " + std::to_string(count) +
                                     " exceeds what the map file can hold"};
    m_featureNames.resize(size_t(count));
    const int64_t available = recordsAvailable(m_header.featureNamePosition, count, kFeatureEntrySize);
    const int64_t perBlock = kBlockBytes / int64_t(kFeatureEntrySize);
    std::vector<uint8_t> block;
    for (int64_t first = 0; first < available; first += perBlock) {
        const int64_t entries = std::min(perBlock, available - first);
        block.resize(size_t(entries) * kFeatureEntrySize);
        // Leaving the loop is enough here, because the failed stream is turned into an error after
        // it.
        if (!readAt(m_header.featureNamePosition + first * int64_t(kFeatureEntrySize), block.data(), block.size()))
            break;
        prospectra::ByteReader in(block);
        std::span<const uint8_t> name;
        for (int64_t e = 0; e < entries; ++e) {
            // The four bytes before each name are skipped: a feature's number is its place in the
            // table, not what is stored there.
            if (!(in.skip(4) && in.take(kNameFieldSize, name)))
                return Error{kSetStream, "Bad stream while reading feature names"};
            m_featureNames[size_t(first + e)] = nameField(name);
        }
    }
    // The first test catches a table that runs past the end of the stream, the second a block that
    // could not be read. A count of zero passes both on a good stream, wherever the table is said
    // to start.
    if (available < count || streamFailed())
        return Error{kSetStream, "Bad stream while reading feature names"};
    return {};
}

// Bounds the tile count by the stream's length so that the callers can size their tables from it.
// Whether the graphics fit from their own position on is left to readTileGraphics.
Result<size_t> TNTFile::checkedTileCount(const char *origin) const {
    const int64_t count = m_header.tileCount;
    if (count > m_streamLength / int64_t(kTileGraphicSize))
        return Error{origin, "Corrupt map header: tile count " + std::to_string(count) +
                                 " exceeds what the map file can hold"};
    return size_t(count);
}

// Calls visit once per tile, in tile order, with that tile's bytes. The span points into a block
// that the next read overwrites, so a visitor must not keep it. When an error is returned, tiles
// before the failure may already have been visited.
template <typename Visit> Result<void> TNTFile::readTileGraphics(Visit visit) {
    const int64_t count = m_header.tileCount;
    const int64_t available = recordsAvailable(m_header.tileGraphicsPosition, count, kTileGraphicSize);
    const int64_t perBlock = kBlockBytes / int64_t(kTileGraphicSize);
    std::vector<uint8_t> block;
    bool ok = true;
    for (int64_t first = 0; ok && first < available; first += perBlock) {
        const int64_t tiles = std::min(perBlock, available - first);
        block.resize(size_t(tiles) * kTileGraphicSize);
        ok = readAt(m_header.tileGraphicsPosition + first * int64_t(kTileGraphicSize), block.data(), block.size());
        for (int64_t t = 0; ok && t < tiles; ++t)
            visit(size_t(first + t), std::span<const uint8_t, kTileGraphicSize>(
                                         block.data() + t * int64_t(kTileGraphicSize), kTileGraphicSize));
    }
    // The origin is that of setStream, as the callers know this error by it.
    if (!ok || available < count || streamFailed())
        return Error{kSetStream, "Bad stream while reading map graphics"};
    return {};
}

Result<void> TNTFile::readTileAverages() {
    const Result<size_t> count = checkedTileCount("TNTFile::readTileAverages");
    if (!count)
        return count.error();
    m_tileAverages.assign(*count, 0);
    return readTileGraphics([&](size_t tile, std::span<const uint8_t, kTileGraphicSize> bytes) {
        // Averages the palette indices themselves, not colours, so no palette is needed. The sum
        // is divided by the number of bytes, so the result is at most 255 and fits the byte.
        uint32_t sum = 0;
        for (const uint8_t b : bytes)
            sum += b;
        m_tileAverages[tile] = uint8_t(sum / kTileGraphicSize);
    });
}

Result<void> TNTFile::readTileColours(const Palette &palette) {
    // A tile graphic is 32 rows of 32 palette indices; a quarter is 16 x 16 of them.
    constexpr size_t kSide = 32, kQuarterSide = 16, kQuarterPixels = kQuarterSide * kQuarterSide;
    const Result<size_t> count = checkedTileCount("TNTFile::readTileColours");
    if (!count)
        return count.error();
    m_tileColours.assign(*count, TileQuarters{});
    return readTileGraphics([&](size_t tile, std::span<const uint8_t, kTileGraphicSize> bytes) {
        // One red, green and blue sum per quarter, in the order top left, top right, bottom left,
        // bottom right.
        std::array<std::array<uint32_t, 3>, 4> sums{};
        for (size_t row = 0; row < kSide; ++row) {
            for (size_t column = 0; column < kSide; ++column) {
                const PaletteColour &c = palette.entries[bytes[row * kSide + column]];
                // Row 20, column 5 gives 2 * 1 + 0 = 2, the bottom left quarter.
                // getTerrainColourAt and fillTerrainRow number the quarters the same way, so the
                // three must change together.
                auto &sum = sums[2 * (row / kQuarterSide) + column / kQuarterSide];
                sum[0] += c.red;
                sum[1] += c.green;
                sum[2] += c.blue;
            }
        }
        for (size_t q = 0; q < 4; ++q)
            m_tileColours[tile][q] = PaletteColour{uint8_t(sums[q][0] / kQuarterPixels),
                                                   uint8_t(sums[q][1] / kQuarterPixels),
                                                   uint8_t(sums[q][2] / kQuarterPixels)};
    });
}

Result<void> TNTFile::loadTileMap() {
    // Set before reading, so the load is tried once per stream, whether it succeeds or not.
    m_tileMapLoaded = true;
    const int64_t wanted = int64_t(m_header.width / 2) * (m_header.height / 2);
    // A tile map cut short by the end of the stream is loaded as far as it goes.
    const int64_t available = recordsAvailable(m_header.tileMapPosition, wanted, 2);
    std::vector<uint8_t> bytes(size_t(available) * 2);
    // Not an error here: the table stays empty, and tileNumberAt then tries the stream itself and
    // reports the failure for the cell asked about.
    if (available == 0 || !readAt(m_header.tileMapPosition, bytes.data(), bytes.size()))
        return {};
    m_tileMap.resize(size_t(available));
    prospectra::ByteReader in(bytes);
    for (auto &tile : m_tileMap)
        if (!in.u16le(tile))
            return Error{kGetTerrainAt, "Bad stream"};
    return {};
}

// Finds the tile under a cell, each tile covering 2 x 2 cells. With a width of 8, cell (5, 3)
// gives 4 * 1 + 2 = 6, the seventh number of the tile map.
Result<uint16_t> TNTFile::tileNumberAt(int32_t x, int32_t y) {
    if (!m_tileMapLoaded)
        if (Result<void> loaded = loadTileMap(); !loaded)
            return loaded.error();
    // Width halves toward zero, x and y halve arithmetically, as the format's own readers do.
    const int64_t p = int64_t(m_header.width / 2) * (y >> 1) + (x >> 1);
    // A stream that has failed fails every read, served from the table or not.
    if (p >= 0 && p < int64_t(m_tileMap.size()) && !streamFailed())
        return m_tileMap[size_t(p)];
    // Reached for a place outside the loaded table or after a failure. The bounds here are those
    // of the stream, not of the map.
    std::array<uint8_t, 2> bytes{};
    uint16_t n = 0;
    if (!readAt(m_header.tileMapPosition + 2 * p, bytes.data(), bytes.size()) || !prospectra::ByteReader(bytes).u16le(n))
        return Error{kGetTerrainAt, "Bad stream"};
    return n;
}

Result<uint8_t> TNTFile::getTerrainAt(int32_t x, int32_t y) {
    const Result<uint16_t> n = tileNumberAt(x, y);
    if (!n)
        return n.error();
    // Also the answer for every tile when readTileAverages has not been called, as the table is
    // then empty.
    if (*n >= m_tileAverages.size())
        return Error{kGetTerrainAt, "Index out of bounds"};
    return m_tileAverages[*n];
}

Result<PaletteColour> TNTFile::getTerrainColourAt(int32_t x, int32_t y) {
    const Result<uint16_t> n = tileNumberAt(x, y);
    if (!n)
        return n.error();
    if (*n >= m_tileColours.size())
        return Error{kGetTerrainAt, "Index out of bounds"};
    // The lowest bits of y and x choose the quarter: cell (5, 2) has an odd x and an even y, so it
    // takes quarter 1, the top right.
    return m_tileColours[*n][2 * (y & 1) + (x & 1)];
}

// Rows are served from a window of the stream read ahead in blocks, as a map's rows are asked in order; only
// ranges that lie wholly inside the stream are read, so a refused row leaves the stream as it was.
const uint8_t *TNTFile::readRow(RowWindow &window, int64_t position, size_t count) {
    // Compares count with what remains instead of adding it to position, which keeps the sum from
    // overflowing.
    if (streamFailed() || position < 0 || position > m_streamLength || int64_t(count) > m_streamLength - position)
        return nullptr;
    // A hit needs the whole row inside the window; a row that straddles its end is read afresh.
    // The pointer returned is good until the same window is next refilled.
    if (position >= window.position && position + int64_t(count) <= window.position + int64_t(window.bytes.size()))
        return window.bytes.data() + (position - window.position);
    // Reads at least the row asked for and normally a full block, cut off at the end of the
    // stream. The check above ensures that this never falls below count.
    const int64_t size = std::min(std::max(int64_t(count), kBlockBytes), m_streamLength - position);
    window.bytes.resize(size_t(size));
    if (!readAt(position, window.bytes.data(), window.bytes.size())) {
        // The buffer was resized and may be partly overwritten, so it is emptied to keep later
        // calls from taking it for the old window.
        window.bytes.clear();
        return nullptr;
    }
    window.position = position;
    return window.bytes.data();
}

// Passes store a cell's x, its tile number and its quarter, for each cell of row y. It agrees with
// tileNumberAt cell by cell, but takes the row in one read. False can come after some cells were
// stored, so the output is then incomplete.
template <typename Store> bool TNTFile::fillTerrainRow(int32_t y, size_t tileCount, Store store) {
    const int32_t width = m_header.width;
    // A map of zero width has nothing to fill and succeeds; a negative row of a wider map fails.
    if (width <= 0 || y < 0)
        return width == 0 && !streamFailed();
    // Cell x lies on tile (x >> 1) of the row's tile line; an odd width reaches one tile past it.
    const int64_t first = int64_t(width / 2) * (y >> 1);
    // For width 7 and y = 3, first is 3 and tiles is (6 >> 1) + 1 = 4, so entries 3 to 6 are read;
    // cell 6 gets entry 6, just as tileNumberAt(6, 3) would find.
    const int64_t tiles = ((width - 1) >> 1) + 1;
    const uint8_t *bytes = readRow(m_tileRows, m_header.tileMapPosition + 2 * first, size_t(2 * tiles));
    if (!bytes)
        return false;
    // 0 for the upper row of the tiles, 2 for the lower; the right-hand cell adds 1.
    const size_t quarterRow = 2 * size_t(y & 1);
    for (int64_t tile = 0; tile < tiles; ++tile) {
        const uint16_t n = uint16_t(bytes[2 * tile] | (bytes[2 * tile + 1] << 8));
        if (n >= tileCount)
            return false;
        store(size_t(2 * tile), n, quarterRow);
        // With an odd width the last tile has only its left cell on the map, and storing the right
        // one would write past the row.
        if (2 * tile + 1 < width)
            store(size_t(2 * tile + 1), n, quarterRow + 1);
    }
    return true;
}

// The buffer must hold one byte per cell of the map's width.
bool TNTFile::terrainRow(int32_t y, uint8_t *out) {
    return fillTerrainRow(y, m_tileAverages.size(),
                          [&](size_t x, uint16_t n, size_t) { out[x] = m_tileAverages[n]; });
}

// The buffer must hold three bytes per cell of the map's width, filled as red, green, blue.
bool TNTFile::terrainColourRow(int32_t y, uint8_t *out) {
    return fillTerrainRow(y, m_tileColours.size(), [&](size_t x, uint16_t n, size_t quarter) {
        const PaletteColour &c = m_tileColours[n][quarter];
        out[3 * x] = c.red;
        out[3 * x + 1] = c.green;
        out[3 * x + 2] = c.blue;
    });
}

// Gives the raw attributes of a row, still inside the shared window. Unlike the terrain rows, a
// map of zero width gives null here.
const uint8_t *TNTFile::attributeRow(int32_t y) {
    const int32_t width = m_header.width;
    if (width <= 0 || y < 0)
        return nullptr;
    return readRow(m_cellRows, m_header.attributePosition + int64_t(kCellAttributeSize) * width * y,
                   kCellAttributeSize * size_t(width));
}

// The result lies in a buffer that the next featureRow call overwrites. heightRow has a buffer of
// its own, so both rows can be held at once, and asking for both usually costs one read because
// they share a window.
const uint16_t *TNTFile::featureRow(int32_t y) {
    const uint8_t *cell = attributeRow(y);
    if (!cell)
        return nullptr;
    m_rowFeatures.resize(size_t(m_header.width));
    // Bytes 1 and 2 of each cell's four, little-endian; the row was read whole, so no read can fall short.
    for (size_t x = 0; x < m_rowFeatures.size(); ++x, cell += kCellAttributeSize)
        m_rowFeatures[x] = uint16_t(cell[1] | (cell[2] << 8));
    return m_rowFeatures.data();
}

const uint8_t *TNTFile::heightRow(int32_t y) {
    const uint8_t *cell = attributeRow(y);
    if (!cell)
        return nullptr;
    m_rowHeights.resize(size_t(m_header.width));
    for (size_t x = 0; x < m_rowHeights.size(); ++x, cell += kCellAttributeSize)
        m_rowHeights[x] = cell[0];
    return m_rowHeights.data();
}

Result<void> TNTFile::loadCellFeatures() {
    // As with the tile map, the load is tried only once per stream.
    m_cellFeaturesLoaded = true;
    const int64_t wanted = int64_t(m_header.width) * m_header.height;
    const int64_t available = recordsAvailable(m_header.attributePosition, wanted, kCellAttributeSize);
    const int64_t perBlock = kBlockBytes / int64_t(kCellAttributeSize);
    std::vector<uint8_t> block;
    // Filled apart from the member and moved in only when complete, so a failed read never leaves
    // zeros that would pass for feature 0.
    std::vector<uint16_t> features(static_cast<size_t>(available));
    for (int64_t first = 0; first < available; first += perBlock) {
        const int64_t cells = std::min(perBlock, available - first);
        block.resize(size_t(cells) * kCellAttributeSize);
        if (!readAt(m_header.attributePosition + first * int64_t(kCellAttributeSize), block.data(), block.size()))
            return {};
        prospectra::ByteReader in(block);
        // Of a cell's four bytes, the middle two are the feature number.
        for (int64_t c = 0; c < cells; ++c)
            if (!(in.skip(1) && in.u16le(features[size_t(first + c)]) && in.skip(1)))
                return Error{kGetAnimationNameAt, "Bad stream"};
    }
    m_cellFeatures = std::move(features);
    return {};
}

// Takes a cell's index counted row by row. A successful result may hold a null pointer, which
// means that the cell's number is not in the name table; the pointer otherwise refers to
// m_featureNames and lasts until the next setStream.
Result<const std::string *> TNTFile::getAnimationNameAt(int64_t i) {
    if (!m_cellFeaturesLoaded)
        if (Result<void> loaded = loadCellFeatures(); !loaded)
            return loaded.error();
    uint16_t f = 0;
    if (i >= 0 && i < int64_t(m_cellFeatures.size()) && !streamFailed()) {
        f = m_cellFeatures[size_t(i)];
    } else {
        std::array<uint8_t, kCellAttributeSize> bytes{};
        if (!readAt(m_header.attributePosition + int64_t(kCellAttributeSize) * i, bytes.data(), bytes.size()))
            return Error{kGetAnimationNameAt, "Bad stream"};
        prospectra::ByteReader in(bytes);
        if (!(in.skip(1) && in.u16le(f)))
            return Error{kGetAnimationNameAt, "Bad stream"};
    }
    return f < m_featureNames.size() ? &m_featureNames[f] : nullptr;
}

} // namespace prospectra
