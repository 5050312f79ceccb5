/*
 * Reads a whole picture file into memory, recognises its format from the bytes and the file name,
 * and hands it to the matching decoder, which fills the record. Qt decodes BMP, JPEG, GIF, PNG and
 * TIFF; the other formats have decoders of their own. BMP and VGA take a detour through helpers
 * because they may need to show the user a dialog. Decoder results are not passed on, so a caller
 * learns of a failure only from the record.
 */
#include "frontend/pictures/LoadPictureFile.h"

#include "frontend/pictures/PictureFormat.h"
#include "frontend/pictures/QtDecoders.h"
#include "frontend/pictures/LbmDecoder.h"
#include "frontend/pictures/PcxDecoder.h"
#include "frontend/pictures/PsdDecoder.h"
#include "frontend/pictures/TgaDecoder.h"
#include "frontend/pictures/VgaDecoder.h"

#include <QFile>
#include <QFileInfo>

#include <span>

namespace {

// The span only borrows the array's bytes: the array must stay alive and unchanged while the span
// is in use.
std::span<const uint8_t> bytesOf(const QByteArray &data) {
    return {reinterpret_cast<const uint8_t *>(data.constData()), std::size_t(data.size())};
}

void loadBmp(const QByteArray &file, PictureRecord &record, const PictureDialogs &dialogs) {
    const int bits = BmpBitCount(file);
    if (bits != 8 && bits != 24) {
        // Either callback may be unset, and calling an empty std::function throws, so each is
        // tested first.
        if (dialogs.message)
            dialogs.message(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Image format unsupported"));
        return;
    }
    DecodeWithQt(file, "bmp", bits == 8, record);
}

void loadVga(const QByteArray &file, PictureRecord &record, const PictureDialogs &dialogs) {
    // Decoded into a local picture so that the record changes only once the palette question is
    // settled.
    PictureRecord picture;
    bool hasPalette = false;
    if (!DecodeVGA(bytesOf(file), picture, hasPalette))
        return;
    if (!hasPalette) {
        if (dialogs.message)
            dialogs.message(QMessageBox::Information, QStringLiteral("Information."),
                            QStringLiteral("This VGA/VGR file Contains no palette information, you will now be "
                                           "asked to choose a valid .PAL file to load, or press cancel on the load "
                                           "dialog to use a default greyscale palette."));
        const QString paletteName = dialogs.choosePalette ? dialogs.choosePalette() : QString();
        QFile paletteFile(paletteName);
        // A cancelled choice or a file that cannot be opened is no failure: the picture is still
        // loaded, with the palette DecodeVGA left in it.
        if (!paletteName.isEmpty() && paletteFile.open(QIODevice::ReadOnly))
            ReadPaletteFile(bytesOf(paletteFile.readAll()), picture.Palette);
    }
    record = std::move(picture);
}

}  // namespace

void LoadPictureFile(const QString &fileName, PictureRecord &record, const PictureDialogs &dialogs) {
    QFile input(fileName);
    if (!input.open(QIODevice::ReadOnly))
        return;
    const QByteArray file = input.readAll();
    input.close();
    const auto bytes = bytesOf(file);
    // Only the last part of the path is passed on, so directory names cannot influence the
    // recognition.
    switch (RecognisePicture(bytes, QFileInfo(fileName).fileName().toStdString())) {
    case PictureFormat::BMP: loadBmp(file, record, dialogs); break;
    case PictureFormat::JPEG: DecodeWithQt(file, "jpeg", false, record); break;
    case PictureFormat::GIF: DecodeWithQt(file, "gif", false, record); break;
    case PictureFormat::PNG: DecodeWithQt(file, "png", true, record); break;
    case PictureFormat::PSD: DecodePSD(bytes, record); break;
    case PictureFormat::TGA: DecodeTGA(bytes, record); break;
    case PictureFormat::TIFF: DecodeWithQt(file, "tiff", false, record); break;
    case PictureFormat::PCX: DecodePCX(bytes, record); break;
    case PictureFormat::LBM: DecodeLBM(bytes, record); break;
    case PictureFormat::VGA: loadVga(file, record, dialogs); break;
    case PictureFormat::Unknown: break;
    }
}
