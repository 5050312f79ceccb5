#include "frontend/pictures/LoadPictureFile.h"

#include "frontend/pictures/PictureFormat.h"
#include "frontend/pictures/QtDecoders.h"
#include "frontend/pictures/modFileLBM.h"
#include "frontend/pictures/modFilePCX.h"
#include "frontend/pictures/modFilePSD.h"
#include "frontend/pictures/modFileTGA.h"
#include "frontend/pictures/modFileVGA.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <span>

namespace {

std::span<const uint8_t> bytesOf(const QByteArray &data) {
    return {reinterpret_cast<const uint8_t *>(data.constData()), std::size_t(data.size())};
}

PictureDialogs defaultDialogs() {
    PictureDialogs dialogs;
    dialogs.message = [](QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.exec();
    };
    dialogs.choosePalette = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Load VGR Palette"), QString(),
                                            QStringLiteral("VGR Palette File (*.PAL *.pal);;All Files(*.*) (*)"));
    };
    return dialogs;
}

void loadBmp(const QByteArray &file, PictureRecord &record, QWidget *parent) {
    const int bits = BmpBitCount(file);
    if (bits != 8 && bits != 24) {
        pictureDialogs().message(parent, QMessageBox::Critical, QStringLiteral("Error"),
                                 QStringLiteral("Image format unsupported"));
        return;
    }
    DecodeWithQt(file, "bmp", bits == 8, record);
}

void loadVga(const QByteArray &file, PictureRecord &record, QWidget *parent) {
    PictureRecord picture;
    bool hasPalette = false;
    if (!DecodeVGA(bytesOf(file), picture, hasPalette))
        return;
    if (!hasPalette) {
        pictureDialogs().message(
            parent, QMessageBox::Information, QStringLiteral("Information."),
            QStringLiteral("This VGA/VGR file Contains no palette information, you will now be asked to choose "
                           "a valid .PAL file to load, or press cancel on the load dialog to use a default "
                           "greyscale palette."));
        const QString paletteName = pictureDialogs().choosePalette(parent);
        QFile paletteFile(paletteName);
        if (!paletteName.isEmpty() && paletteFile.open(QIODevice::ReadOnly))
            ReadPaletteFile(bytesOf(paletteFile.readAll()), picture.Palette);
    }
    record = std::move(picture);
}

}  // namespace

PictureDialogs &pictureDialogs() {
    static PictureDialogs dialogs = defaultDialogs();
    return dialogs;
}

void LoadPictureFile(const QString &fileName, PictureRecord &record, QWidget *pictureBox) {
    QFile input(fileName);
    if (!input.open(QIODevice::ReadOnly))
        return;
    const QByteArray file = input.readAll();
    input.close();
    const auto bytes = bytesOf(file);
    switch (RecognisePicture(bytes, QFileInfo(fileName).fileName().toStdString())) {
    case PictureFormat::BMP: loadBmp(file, record, pictureBox); break;
    case PictureFormat::JPEG: DecodeWithQt(file, "jpeg", false, record); break;
    case PictureFormat::GIF: DecodeWithQt(file, "gif", false, record); break;
    case PictureFormat::PNG: DecodeWithQt(file, "png", true, record); break;
    case PictureFormat::PSD: DecodePSD(bytes, record); break;
    case PictureFormat::TGA: DecodeTGA(bytes, record); break;
    case PictureFormat::TIFF: DecodeWithQt(file, "tiff", false, record); break;
    case PictureFormat::PCX: DecodePCX(bytes, record); break;
    case PictureFormat::LBM: DecodeLBM(bytes, record); break;
    case PictureFormat::VGA: loadVga(file, record, pictureBox); break;
    case PictureFormat::Unknown: break;
    }
}
