// The decoders of our own (TGA, PSD, PCX, LBM, VGA) and the format recognition, on hand-built files.
#include "frontend/pictures/PictureFormat.h"
#include "frontend/pictures/PictureRecord.h"
#include "frontend/pictures/LbmDecoder.h"
#include "frontend/pictures/PcxDecoder.h"
#include "frontend/pictures/PsdDecoder.h"
#include "frontend/pictures/TgaDecoder.h"
#include "frontend/pictures/VgaDecoder.h"

#include <QtTest>

#include <functional>

namespace {

using Decoder = std::function<bool(std::span<const uint8_t>, PictureRecord &)>;

// Only a view: the bytes must live as long as the span. A temporary array passed inside a call
// lives to the end of that statement, which is enough for the decoders here.
std::span<const uint8_t> span(const QByteArray &b) {
    return {reinterpret_cast<const uint8_t *>(b.constData()), std::size_t(b.size())};
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Low byte first, as TGA, PCX and VGA store their sizes: 300 becomes 2Ch, 01h.
QByteArray le16(int v) { return bytes({v & 255, (v >> 8) & 255}); }
// High byte first, as PSD and the IFF chunks of LBM need it.
QByteArray be16(int v) { return bytes({(v >> 8) & 255, v & 255}); }
QByteArray be32(int v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// 18-byte TGA header: id length, colour map type, image type, first entry, map length, entry size,
// x and y origin, width, height, pixel depth, descriptor.
QByteArray tga(int type, int width, int height, int depth, int descriptor = 0, int idLength = 0,
               int mapType = 0, int mapLength = 0, int mapEntrySize = 0) {
    // Each field can be set to a bad value for the refusal tests. A height of 8000h passes through
    // le16 unchanged and reads as a negative number when taken as signed.
    return bytes({idLength, mapType, type}) + le16(0) + le16(mapLength) + bytes({mapEntrySize}) + le16(0) +
           le16(0) + le16(width) + le16(height) + bytes({depth, descriptor});
}

QByteArray zeros(int n) { return QByteArray(n, '\0'); }

QByteArray dataOf(const PictureRecord &r) {
    return QByteArray(reinterpret_cast<const char *>(r.Data.data()), qsizetype(r.Data.size()));
}

// PSD: header, empty colour mode data, resources and layers, then compression and the image data.
QByteArray psd(int channels, int width, int height, int mode, int compression, const QByteArray &image) {
    // The height comes before the width. The depth field lies at byte 22, where the test with 16
    // bits per channel overwrites it.
    return QByteArray("8BPS") + be16(1) + zeros(6) + be16(channels) + be32(height) + be32(width) + be16(8) +
           be16(mode) + be32(0) + be32(0) + be32(0) + be16(compression) + image;
}

// PCX: 128-byte header with 8 bits per plane and RLE, then the scan lines and an optional tail.
QByteArray pcx(int width, int height, int planes, int bytesPerPlaneLine, const QByteArray &body) {
    // The header stores the last column and row, not the size, hence the - 1. The 8 at byte 3 is
    // the depth of a plane, which one refusal test replaces.
    QByteArray h = bytes({10, 5, 1, 8}) + le16(0) + le16(0) + le16(width - 1) + le16(height - 1);
    // Filled with zeros up to byte 65, where the number of planes belongs, followed by the bytes
    // per line of one plane.
    h += zeros(65 - h.size()) + bytes({planes}) + le16(bytesPerPlaneLine);
    return h + zeros(128 - h.size()) + body;
}

QByteArray iffChunk(const char *id, const QByteArray &data) {
    // Chunks start at even offsets, so odd data gets a fill byte that the length field doesn't
    // count: 17 bytes are announced as 17 but take up 18.
    return QByteArray(id) + be32(int(data.size())) + data + (data.size() % 2 ? zeros(1) : QByteArray());
}

QByteArray lbm(const char *type, int width, int height, int compression, const QByteArray &cmap,
               const QByteArray &body) {
    // The 20 bytes of BMHD: size, position, then 8 planes, no mask and the compression, with the
    // rest zero.
    const QByteArray bmhd = be16(width) + be16(height) + zeros(4) + bytes({8, 0, compression, 0}) + zeros(8);
    // The type belongs to the content, so the length after FORM includes its four bytes.
    const QByteArray inner = QByteArray(type) + iffChunk("BMHD", bmhd) + iffChunk("CMAP", cmap) +
                             iffChunk("BODY", body);
    return QByteArray("FORM") + be32(int(inner.size())) + inner;
}

}  // namespace

// The decoders share one contract: true with the whole record replaced, or false with the record
// as it was. The files are built in memory and each test makes its own record, so the tests don't
// depend on their order.
class PictureDecodersTest : public QObject {
    Q_OBJECT
private slots:
    void bytesPerLine();
    void tgaDecoder_data();
    void tgaDecoder();
    void refusedFilesLeaveTheRecord_data();
    void refusedFilesLeaveTheRecord();
    void ownDecoders_data();
    void ownDecoders();
    void recognitionOrder_data();
    void recognitionOrder();
    void paletteFiles();
};

// Rows are rounded up to a multiple of 4 bytes: five 24-bit pixels take 15 and get 16. A depth a
// record can't hold, such as 16, gives 0.
void PictureDecodersTest::bytesPerLine() {
    QCOMPARE(BytesPerLine(3, 24), 12);
    QCOMPARE(BytesPerLine(4, 24), 12);
    QCOMPARE(BytesPerLine(5, 24), 16);
    QCOMPARE(BytesPerLine(5, 8), 8);
    QCOMPARE(BytesPerLine(5, 16), 0);
}

void PictureDecodersTest::tgaDecoder_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("data");

    // Nine bytes, three 24-bit pixels, all different, so the expected data shows exactly where
    // each byte went.
    const QByteArray rowA = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QByteArray rowB = bytes({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19});
    QTest::newRow("console picture 3x2: stored rows reversed, 3 fill bytes")
        << tga(2, 3, 2, 24) + rowA + rowB << 3 << 2 << rowB + zeros(3) + rowA + zeros(3);
    QTest::newRow("descriptor 20h: rows in file order")
        << tga(2, 3, 2, 24, 0x20) + rowA + rowB << 3 << 2 << rowA + zeros(3) + rowB + zeros(3);
    QTest::newRow("width 4: no fill bytes")
        << tga(2, 4, 1, 24) + rowA + bytes({10, 11, 12}) << 4 << 1 << rowA + bytes({10, 11, 12});
    QTest::newRow("width 5: 16 bytes per line")
        << tga(2, 5, 1, 24) + rowA + rowB.left(6) << 5 << 1 << rowA + rowB.left(6) + zeros(1);
    // The four pixels are 7FFFh, 001Fh, 03E0h and 7C00h: white, blue, green, red. A full channel
    // of 31 moves up by three bits to F8h, not to FFh.
    QTest::newRow("16-bit pixels: 5-bit channels at the top of the byte")
        << tga(2, 4, 1, 16) + bytes({0xFF, 0x7F, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}) << 4 << 1
        << bytes({0xF8, 0xF8, 0xF8, 0xF8, 0, 0, 0, 0xF8, 0, 0, 0, 0xF8});
    QTest::newRow("32-bit pixels: fourth byte dropped")
        << tga(2, 1, 1, 32) + bytes({1, 2, 3, 4}) << 1 << 1 << bytes({1, 2, 3, 0});
    // The high bit marks a run and the low seven bits hold the count less one: 83h is 3 + 1 = 4
    // pixels.
    QTest::newRow("RLE 83h: one pixel four times")
        << tga(10, 4, 1, 24) + bytes({0x83, 7, 8, 9}) << 4 << 1 << bytes({7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9});
    // Without the high bit the same count stands for single pixels that follow one after another.
    QTest::newRow("RLE 03h: four pixels in turn")
        << tga(10, 4, 1, 24) + bytes({0x03}) + rowA + bytes({10, 11, 12}) << 4 << 1 << rowA + bytes({10, 11, 12});
    // 82h gives three pixels: two fill the bottom row and the third starts the row above, which
    // the single pixel of packet 00h completes.
    QTest::newRow("RLE packets run on into the row above")
        << tga(10, 2, 2, 24) + bytes({0x82, 1, 1, 1, 0x00, 2, 2, 2}) << 2 << 2
        << bytes({1, 1, 1, 2, 2, 2, 0, 0}) + bytes({1, 1, 1, 1, 1, 1, 0, 0});
    // 85h asks for six pixels where two remain. The surplus is dropped and the packet after it has
    // no effect.
    QTest::newRow("RLE top-down stops at the end of the picture")
        << tga(10, 2, 1, 24, 0x20) + bytes({0x85, 5, 5, 5, 0x80, 6, 6, 6}) << 2 << 1 << bytes({5, 5, 5, 5, 5, 5, 0, 0});
    // The header announces three identification bytes, but the pixel is read right after the six
    // bytes of the colour map.
    QTest::newRow("colour map skipped, identification field not")
        << tga(2, 1, 1, 24, 0, 3, 1, 2, 24) + bytes({9, 9, 9, 9, 9, 9}) + bytes({1, 2, 3}) << 1 << 1
        << bytes({1, 2, 3, 0});
    QTest::newRow("pixel depth 8: black picture of the header's size")
        << tga(2, 2, 1, 8) + bytes({1, 2, 3, 4, 5, 6}) << 2 << 1 << zeros(8);
    // The fourth byte starts a second pixel that never gets its other two channels, so that pixel
    // stays black as a whole.
    QTest::newRow("pixels missing at the end stay black")
        << tga(2, 2, 1, 24) + bytes({1, 2, 3, 4}) << 2 << 1 << bytes({1, 2, 3}) + zeros(5);
}

void PictureDecodersTest::tgaDecoder() {
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, data);
    PictureRecord record;
    // A palette left from an earlier picture, which a 24-bit result must clear.
    record.Palette.assign(256, 1);
    QVERIFY(IsTGA(span(file)));
    QVERIFY(DecodeTGA(span(file), record));
    QCOMPARE(record.Width, width);
    QCOMPARE(record.Height, height);
    QCOMPARE(record.BitsPerPixel, uint8_t(24));
    QVERIFY(record.Palette.empty());
    QCOMPARE(dataOf(record), data);
}

void PictureDecodersTest::refusedFilesLeaveTheRecord_data() {
    QTest::addColumn<int>("decoder");
    QTest::addColumn<QByteArray>("file");
    // The values index the array in refusedFilesLeaveTheRecord, so both must keep the same order.
    enum { Tga, Psd, Pcx, Lbm };
    QTest::newRow("TGA negative height") << int(Tga) << tga(2, 2, 0x8000, 24) + zeros(6);
    // The picture would take about 3.2 GB. A small picture short of pixels is accepted in
    // tgaDecoder_data, so it is the claimed size against the file that refuses this one.
    QTest::newRow("TGA 32767 x 32767 from 18 bytes") << int(Tga) << tga(2, 32767, 32767, 24);
    QTest::newRow("TGA image type 1") << int(Tga) << tga(1, 1, 1, 24) + zeros(3);
    QTest::newRow("PSD 16 bits per channel")
        << int(Psd) << psd(3, 1, 1, 3, 0, zeros(6)).replace(22, 2, be16(16));
    // Three channels of 2 x 2 need 12 bytes and only 5 are there. Unlike the TGA decoder, this one
    // doesn't fill the gap with black.
    QTest::newRow("PSD image data cut short") << int(Psd) << psd(3, 2, 2, 3, 0, zeros(5));
    // With PackBits each row of each channel has a two-byte length: 56 * 30000 * 2 = 3,360,000
    // bytes of table, of which 4 are present.
    QTest::newRow("PSD row table larger than the file")
        << int(Psd) << psd(56, 30000, 30000, 3, 1, zeros(4));
    QTest::newRow("PCX 4 bits per plane") << int(Pcx) << pcx(2, 1, 1, 2, zeros(2)).replace(3, 1, bytes({4}));
    QTest::newRow("PCX 60000 x 60000 from a few bytes") << int(Pcx) << pcx(60000, 60000, 1, 60000, zeros(8));
    // The body is long enough for the picture; it is the compression value 0 that is refused.
    QTest::newRow("LBM without ByteRun1") << int(Lbm) << lbm("ILBM", 2, 1, 0, QByteArray(), zeros(16));
    QTest::newRow("LBM without BODY") << int(Lbm) << QByteArray("FORM") + be32(4) + "ILBM";
}

void PictureDecodersTest::refusedFilesLeaveTheRecord() {
    QFETCH(int, decoder);
    QFETCH(QByteArray, file);
    const Decoder decoders[] = {DecodeTGA, DecodePSD, DecodePCX, DecodeLBM};
    PictureRecord record;
    // Marks that must still be there after the refusal, so a decoder may write to the record only
    // once it is sure of the file.
    record.Width = 7;
    record.Data.assign(4, 9);
    QVERIFY(!decoders[decoder](span(file), record));
    QCOMPARE(record.Width, 7);
    QCOMPARE(record.Data.size(), std::size_t(4));
}

void PictureDecodersTest::ownDecoders_data() {
    QTest::addColumn<int>("decoder");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<uint>>("palette");  // the first entries of the palette
    // Numbered apart from the enum of the refusal tests: without TGA, PSD is 0 here. The array in
    // ownDecoders follows this order.
    enum { Psd, Pcx, Lbm, Vga };
    const QList<uint> none;

    // The channels are stored one after another, red A0h A1h, green B0h B1h, blue C0h C1h, and are
    // woven into blue, green, red for each pixel.
    QTest::newRow("PSD raw RGB planes")
        << int(Psd) << psd(3, 2, 1, 3, 0, bytes({0xA0, 0xA1, 0xB0, 0xB1, 0xC0, 0xC1})) << 2 << 24
        << bytes({0xC0, 0xB0, 0xA0, 0xC1, 0xB1, 0xA1, 0, 0}) << none;
    // The table holds four lengths, two rows for each of two channels. FEh repeats the next byte
    // 257 - 254 = 3 times, and 02h copies the three bytes that follow. The grey value goes into
    // all three colours.
    QTest::newRow("PSD PackBits greyscale, extra alpha channel ignored")
        << int(Psd)
        << psd(2, 3, 2, 1, 1, be16(2) + be16(4) + be16(2) + be16(2) + bytes({0xFE, 0x40, 0x02, 1, 2, 3, 0xFE, 0, 0xFE, 0}))
        << 3 << 24 << bytes({0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0})
        << none;
    // The trailing palette is a marker byte of 12 and 256 entries of three bytes, so entry 5
    // starts at 1 + 3 * 5.
    QByteArray palette = bytes({12}) + zeros(768);
    palette.replace(1 + 3 * 5, 3, bytes({10, 20, 30}));
    // C3h 05h is a run of three and the 0 completes the line of 4 bytes. A pixel value of C8h has
    // both top bits set like a run count, so it must be written as a run of one, C1h C8h.
    QTest::newRow("PCX 8-bit runs, escaped literal, trailing palette")
        << int(Pcx) << pcx(3, 2, 1, 4, bytes({0xC3, 5, 0, 1, 0xC1, 0xC8, 2, 0}) + palette) << 3 << 8
        << bytes({5, 5, 5, 0, 1, 0xC8, 2, 0}) << QList<uint>{0, 0, 0, 0, 0, 0x0A141E};
    // The line holds red FFh FFh, green 00h 10h and blue 20h 20h. The first pixel takes the first
    // byte of each plane: 20h, 00h, FFh.
    QTest::newRow("PCX 24-bit from red, green and blue planes")
        << int(Pcx) << pcx(2, 1, 3, 2, bytes({0xC2, 0xFF, 0, 0x10, 0xC2, 0x20})) << 2 << 24
        << bytes({0x20, 0, 0xFF, 0x20, 0x10, 0xFF, 0, 0}) << none;
    // Two pixels, indices 81h and 02h, as 8 planes of 2 bytes in one literal run.
    const QByteArray planes = bytes({0x80, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0});
    // 0Fh copies 16 bytes, the eight planes from the lowest bit up. Pixel 0 has its bit in planes
    // 0 and 7, giving 81h; pixel 1 only in plane 1, giving 02h. CMAP lists two colours, so entry 2
    // keeps the grey ramp.
    QTest::newRow("LBM interleaved bit planes with CMAP")
        << int(Lbm) << lbm("ILBM", 2, 1, 1, bytes({1, 2, 3, 4, 5, 6}), bytes({0x0F}) + planes) << 2 << 8
        << bytes({0x81, 0x02, 0, 0}) << QList<uint>{0x010203, 0x040506, 0x020202};
    // FDh repeats the 7 four times: three pixels and the byte that makes the line even. That last
    // byte isn't a pixel and is stored as 0. An empty CMAP leaves the grey ramp.
    QTest::newRow("LBM chunky PBM run") << int(Lbm) << lbm("PBM ", 3, 1, 1, QByteArray(), bytes({0xFD, 7})) << 3
                                         << 8 << bytes({7, 7, 7, 0}) << QList<uint>{0, 0x010101};
    QByteArray vgaPalette = zeros(768);
    // Entry 1 in the range 0 to 63, widened to the full byte: 63 becomes FFh and 32 becomes 82h.
    vgaPalette.replace(3, 3, bytes({63, 0, 32}));
    QTest::newRow("VGA with size header and 6-bit palette")
        << int(Vga) << le16(2) + le16(2) + bytes({1, 0, 0, 1}) + vgaPalette << 2 << 8
        << bytes({1, 0, 0, 0, 0, 1, 0, 0}) << QList<uint>{0, 0xFF0082};
}

void PictureDecodersTest::ownDecoders() {
    QFETCH(int, decoder);
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, bits);
    QFETCH(QByteArray, data);
    QFETCH(QList<uint>, palette);
    bool hasPalette = false;
    // DecodeVGA has a third parameter for reporting a palette, so a lambda gives it the shape of
    // the other decoders.
    const Decoder decoders[] = {DecodePSD, DecodePCX, DecodeLBM,
                                [&hasPalette](std::span<const uint8_t> f, PictureRecord &r) {
                                    return DecodeVGA(f, r, hasPalette);
                                }};
    PictureRecord record;
    QVERIFY(decoders[decoder](span(file), record));
    QCOMPARE(record.Width, width);
    QCOMPARE(record.BitsPerPixel, uint8_t(bits));
    QCOMPARE(dataOf(record), data);
    // Indexed pictures get all 256 entries however few the file lists, so no index in the data can
    // reach past the palette.
    QCOMPARE(record.Palette.size(), std::size_t(bits == 8 ? 256 : 0));
    for (int i = 0; i < palette.size(); ++i)
        QCOMPARE(record.Palette[i], palette[i]);
}

void PictureDecodersTest::recognitionOrder_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    // Begins 0, 0, 2. The next row replaces only the first two bytes by BM, so the image type
    // stays in place and the order of the checks decides.
    const QByteArray console = tga(2, 1, 1, 24) + zeros(3);
    QTest::newRow("console picture") << console << "Map.tga" << int(PictureFormat::TGA);
    QTest::newRow("BM wins over a .tga name") << QByteArray("BM") + console.mid(2) << "Map.tga" << int(PictureFormat::BMP);
    QTest::newRow("BM wins over a .vga name") << QByteArray("BM") + zeros(20) << "a.vga" << int(PictureFormat::BMP);
    QTest::newRow("JFIF at byte 6") << zeros(6) + "JFIF" << "x" << int(PictureFormat::JPEG);
    QTest::newRow("gif in small letters") << QByteArray("gif89a") << "x" << int(PictureFormat::GIF);
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n", 8) + zeros(8) << "x" << int(PictureFormat::PNG);
    QTest::newRow("8BPS") << QByteArray("8BPS") << "x" << int(PictureFormat::PSD);
    // Byte 2 is 10, the type of a run-length TGA, and byte 0 is the mark of a PCX: both checks fit
    // and the TGA one must come first. In the PCX row below byte 2 is 1, so only the PCX check
    // fits.
    QTest::newRow("RLE TGA before PCX though byte 0 is 10") << bytes({10, 0, 10}) << "x" << int(PictureFormat::TGA);
    QTest::newRow("II") << QByteArray("II*") << "x" << int(PictureFormat::TIFF);
    // The length is given because the literal contains a zero byte, at which it would otherwise
    // end.
    QTest::newRow("MM") << QByteArray("MM\0*", 4) << "x" << int(PictureFormat::TIFF);
    QTest::newRow("byte 0 is 10") << bytes({10, 5, 1}) << "x" << int(PictureFormat::PCX);
    QTest::newRow("FORM") << QByteArray("FORM") << "x" << int(PictureFormat::LBM);
    // The content fits no check, so the name decides.
    QTest::newRow("picture.vgr by its name") << bytes({1, 2, 3}) << "picture.vgr" << int(PictureFormat::VGA);
    QTest::newRow("extension trimmed, any case") << bytes({1}) << "a.b.Vga " << int(PictureFormat::VGA);
    QTest::newRow("picture.txt") << bytes({1, 2, 3}) << "picture.txt" << int(PictureFormat::Unknown);
    // With no bytes to look at, the .tga name alone doesn't make it a TGA.
    QTest::newRow("empty file") << QByteArray() << "x.tga" << int(PictureFormat::Unknown);
}

void PictureDecodersTest::recognitionOrder() {
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(RecognisePicture(span(file), name.toStdString())), format);
}

void PictureDecodersTest::paletteFiles() {
    std::vector<uint32_t> palette;
    // The same layout as in vgaWithoutPalette: 256 entries of four bytes, entry 1 at byte 4. 200,
    // 100, 50 becomes C86432h.
    QByteArray game = zeros(1024);
    game.replace(4, 4, bytes({200, 100, 50, 0}));
    QVERIFY(ReadPaletteFile(span(game), palette));
    QCOMPARE(palette[1], 0xC86432u);
    QVERIFY(ReadPaletteFile(span(QByteArray("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n255 0 16\r\n")), palette));
    QCOMPARE(palette[1], 0xFF0010u);
    QCOMPARE(palette[2], 0x020202u);  // entries the file does not list keep the grey ramp
    // The file announces two colours and lists one, so it is refused as a whole.
    QVERIFY(!ReadPaletteFile(span(QByteArray("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n")), palette));
    QVERIFY(!ReadPaletteFile(span(zeros(700)), palette));
    // Entry 1 still comes from the last file that was read: neither refusal changed the palette.
    QCOMPARE(palette[1], 0xFF0010u);
}

// The decoders work on plain bytes, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(PictureDecodersTest)
#include "PictureDecodersTest.moc"
