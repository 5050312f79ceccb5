// LoadPictureFile on files written to disk (Qt's formats, the dialogs of BMP and VGA) and DrawPicture.
#include "frontend/pictures/DrawPicture.h"
#include "frontend/pictures/LoadPictureFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Takes ints so that values above 127 can be written without a cast each; only the low eight bits
// are kept.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Copies the bytes into a type that QCOMPARE can compare as a whole and print on failure.
QByteArray dataOf(const PictureRecord &r) {
    return QByteArray(reinterpret_cast<const char *>(r.Data.data()), qsizetype(r.Data.size()));
}

// A 3 x 2 picture of six distinct colours.
QImage sample(QImage::Format format) {
    // Drawn in true colour first and converted afterwards, because setPixel() on an indexed image
    // expects an index and not a colour.
    QImage image(3, 2, QImage::Format_RGB888);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(255, 255, 255)};
    // i runs along the rows: i = 4 is column 1 of row 1.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    QImage converted = image.convertToFormat(format, Qt::ThresholdDither);
    if (format == QImage::Format_Indexed8)
        converted.setColorCount(256);  // writers store fewer colours in fewer bits
    return converted;
}

// The sample as a 24-bit record's Data: blue, green, red, rows padded to 12 bytes.
const QByteArray kSampleData = bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                                      30, 20, 10, 60, 50, 40, 255, 255, 255, 0, 0, 0});

// One red pixel: a colour table of red and black, LZW codes clear, 0, end.
const QByteArray kGif = QByteArray("GIF89a") + bytes({1, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 0}) +
                        bytes({',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, ';'});

// One message as the loader asked for it, without its icon. The tests count these to tell a silent
// refusal from a reported one.
struct Shown {
    QString title, text;
};

}  // namespace

// Each test writes a file, loads it into a PictureRecord and looks at both the record and the
// messages. The dialogs are replaced by callbacks, so nothing waits for a user.
class LoadPictureFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void qtFormats_data();
    void qtFormats();
    void jpegAndGif();
    void unreadableFilesKeepTheRecord_data();
    void unreadableFilesKeepTheRecord();
    void bmpOfUnsupportedDepth();
    void vgaWithoutPalette_data();
    void vgaWithoutPalette();
    void drawing();

private:
    QString write(const QString &name, const QByteArray &content);
    // One directory for the whole run; a file written again under the same name replaces the
    // earlier one.
    QTemporaryDir m_dir;
    QList<Shown> m_shown;
    // What the palette dialog will answer. An empty string stands for a cancelled dialog.
    QString m_paletteAnswer;
    PictureDialogs m_dialogs;
};

// Runs before each row, so the messages a test counts are its own. The palette answer is set by
// vgaWithoutPalette itself before it loads.
void LoadPictureFileTest::init() {
    m_shown.clear();
    m_dialogs.message = [this](QMessageBox::Icon, const QString &title, const QString &text) {
        m_shown.append({title, text});
    };
    m_dialogs.choosePalette = [this] { return m_paletteAnswer; };
}

// A helper that returns a value can't use QVERIFY, so a failed write aborts the run. The file is
// closed when the function returns, and its content is on disk before the caller loads it.
QString LoadPictureFileTest::write(const QString &name, const QByteArray &content) {
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(name));
    return file.fileName();
}

void LoadPictureFileTest::qtFormats_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    // The depth the record must have: indexed files keep their 8 bits and a palette, the others
    // arrive as 24 bits.
    QTest::addColumn<int>("bits");
    QTest::newRow("PNG true colour") << "a.png" << int(QImage::Format_RGB888) << 24;
    QTest::newRow("PNG indexed") << "b.png" << int(QImage::Format_Indexed8) << 8;
    QTest::newRow("BMP 24-bit") << "c.bmp" << int(QImage::Format_RGB888) << 24;
    QTest::newRow("BMP 8-bit") << "d.bmp" << int(QImage::Format_Indexed8) << 8;
    QTest::newRow("TIFF") << "e.tif" << int(QImage::Format_RGB888) << 24;
}

void LoadPictureFileTest::qtFormats() {
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(int, bits);
    const QImage image = sample(QImage::Format(format));
    // Qt chooses the writer by the extension in the name.
    QVERIFY(image.save(m_dir.filePath(name)));
    PictureRecord record;
    LoadPictureFile(m_dir.filePath(name), record, m_dialogs);
    QCOMPARE(record.Width, 3);
    QCOMPARE(record.Height, 2);
    QCOMPARE(int(record.BitsPerPixel), bits);
    if (bits == 24) {
        // PNG, BMP and TIFF must all end in the same bytes, whatever order of rows and channels
        // the file itself uses.
        QCOMPARE(dataOf(record), kSampleData);
        QVERIFY(record.Palette.empty());
    } else {
        // The palette is filled up to 256 entries although the sample has only six colours.
        QCOMPARE(record.Palette.size(), std::size_t(256));
        // A row of three indices is padded to 4 bytes, so i = 4 is read at 1 * 4 + 1 = 5. Colours
        // are compared through the palette because the numbering of the indices is up to the
        // converter. The mask drops the alpha byte, which the record's palette entries don't
        // carry.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(record.Palette[record.Data[(i / 3) * 4 + i % 3]], image.pixel(i % 3, i / 3) & 0xFFFFFFu);
    }
    QVERIFY(m_shown.isEmpty());
}

void LoadPictureFileTest::jpegAndGif() {
    QImage grey(8, 8, QImage::Format_RGB888);
    grey.fill(qRgb(100, 150, 200));
    // JPEG loses a little even at quality 100, hence the tolerance of 3 for each channel below.
    QVERIFY(grey.save(m_dir.filePath("g.jpg"), "JPEG", 100));
    PictureRecord record;
    LoadPictureFile(m_dir.filePath("g.jpg"), record, m_dialogs);
    QCOMPARE(record.Width, 8);
    QCOMPARE(int(record.BitsPerPixel), 24);
    // Blue comes first in the record, so the fill of (100, 150, 200) is read as 200, 150, 100.
    QVERIFY(qAbs(record.Data[0] - 200) <= 3 && qAbs(record.Data[1] - 150) <= 3 && qAbs(record.Data[2] - 100) <= 3);

    // The record still holds the 8 x 8 picture, so this load also shows that an earlier picture is
    // replaced completely.
    LoadPictureFile(write("red.gif", kGif), record, m_dialogs);
    QCOMPARE(record.Width, 1);
    QCOMPARE(int(record.BitsPerPixel), 24);
    // The GIF's indexed pixel arrives as true colour: blue, green, red and one fill byte.
    QCOMPARE(dataOf(record), bytes({0, 0, 255, 0}));
}

void LoadPictureFileTest::unreadableFilesKeepTheRecord_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // The empty name tells the test to write nothing and to load a path that doesn't exist.
    QTest::newRow("missing file") << "" << QByteArray();
    QTest::newRow("picture.txt that no check knows") << "picture.txt" << QByteArray("hello");
    // The format is recognised by its signature and the reading fails only afterwards, a different
    // path from the file that no check knows.
    QTest::newRow("PNG signature, broken body") << "x.png" << QByteArray("\x89PNG\r\n\x1a\nxxxx", 12);
    QTest::newRow("VGA of no known size") << "x.vga" << QByteArray(100, '\1');
}

void LoadPictureFileTest::unreadableFilesKeepTheRecord() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = name.isEmpty() ? m_dir.filePath("absent.tga") : write(name, content);
    PictureRecord record;
    // A plausible earlier picture: two pixels of three bytes, padded to 8. It must survive the
    // failed load.
    record.Width = 2;
    record.Height = 1;
    record.BitsPerPixel = 24;
    record.Data.assign(8, 7);
    LoadPictureFile(path, record, m_dialogs);
    QCOMPARE(record.Width, 2);
    QCOMPARE(dataOf(record), QByteArray(8, '\7'));
    // These failures are silent; the depth refused in bmpOfUnsupportedDepth is the one that brings
    // a message.
    QVERIFY(m_shown.isEmpty());
}

void LoadPictureFileTest::bmpOfUnsupportedDepth() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(sample(QImage::Format_RGB888).save(&buffer, "BMP"));
    QByteArray bmp = buffer.data();
    // Byte 28 is the low byte of the depth field; its high byte is already 0 for 24 bits, so this
    // one write is enough.
    bmp[28] = 16;  // declare 16 bits per pixel
    PictureRecord record;
    // A mark that would be overwritten if the loader touched the record before refusing.
    record.Width = 9;
    LoadPictureFile(write("deep.bmp", bmp), record, m_dialogs);
    QCOMPARE(record.Width, 9);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QString("Error"));
    QCOMPARE(m_shown[0].text, QString("Image format unsupported"));
}

void LoadPictureFileTest::vgaWithoutPalette_data() {
    QTest::addColumn<bool>("choose");
    QTest::addColumn<uint>("entry1");
    // Entry 1 of the chosen file, 10, 20, 30, packed as red, green, blue and taken over without
    // scaling.
    QTest::newRow("palette file chosen") << true << 0x0A141Eu;
    // In the grey ramp entry i has the value i in all three channels, so entry 1 is 010101h.
    QTest::newRow("dialog cancelled: grey ramp") << false << 0x010101u;
}

void LoadPictureFileTest::vgaWithoutPalette() {
    QFETCH(bool, choose);
    QFETCH(uint, entry1);
    // 320 x 200 pixels of one byte each, with neither a size header nor a palette. The size must
    // come from the length alone.
    QByteArray screen(64000, '\0');
    // 321 is column 1 of row 1. Since 320 is a multiple of 4 the rows need no fill bytes, and the
    // pixel keeps this offset in the record.
    screen[321] = 1;
    // 256 entries of four bytes, so entry 1 starts at byte 4.
    QByteArray palette(1024, '\0');
    palette.replace(4, 3, bytes({10, 20, 30}));
    m_paletteAnswer = choose ? write("game.pal", palette) : QString();
    PictureRecord record;
    LoadPictureFile(write("screen.VGR", screen), record, m_dialogs);
    QCOMPARE(record.Width, 320);
    QCOMPARE(record.Height, 200);
    QCOMPARE(int(record.BitsPerPixel), 8);
    QCOMPARE(record.Data[321], uint8_t(1));
    QCOMPARE(record.Palette[1], entry1);
    // The notice comes whether or not a palette is then chosen, and exactly once.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].title, QString("Information."));
    QVERIFY(m_shown[0].text.startsWith("This VGA/VGR file Contains no palette information"));
}

void LoadPictureFileTest::drawing() {
    PictureRecord record;
    record.Width = 3;
    record.Height = 2;
    record.BitsPerPixel = 24;
    record.Data.assign(kSampleData.begin(), kSampleData.end());
    // One column and one row larger than the picture, to show that drawing leaves the rest of the
    // target alone.
    QImage target(4, 3, QImage::Format_RGB32);
    target.fill(qRgb(1, 1, 1));
    DrawPicture(target, record);
    QCOMPARE(target.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(target.pixel(0, 1), qRgb(10, 20, 30));
    QCOMPARE(target.pixel(2, 1), qRgb(255, 255, 255));
    QCOMPARE(target.pixel(3, 0), qRgb(1, 1, 1));
    QCOMPARE(target.pixel(0, 2), qRgb(1, 1, 1));

    PictureRecord indexed;
    indexed.Width = 2;
    indexed.Height = 1;
    indexed.BitsPerPixel = 8;
    // Two indices and two fill bytes; the fill must not appear as pixels.
    indexed.Data = {1, 0, 0, 0};
    indexed.Palette.assign(256, 0);
    indexed.Palette[1] = 0x123456;
    // Drawn over the previous picture, so a result left from the first call would be noticed.
    DrawPicture(target, indexed);
    QCOMPARE(target.pixel(0, 0), qRgb(0x12, 0x34, 0x56));
    QCOMPARE(target.pixel(1, 0), qRgb(0, 0, 0));

    // The copy shares its pixels with target until one of them is written to, so a change by
    // DrawPicture would not reach it. A record without a picture must draw nothing.
    const QImage before = target;
    DrawPicture(target, PictureRecord{});
    QCOMPARE(target, before);
}

// A full application object, since the files are read and written through Qt's image classes.
QTEST_MAIN(LoadPictureFileTest)
#include "LoadPictureFileTest.moc"
