// Every decoder of our own, and the palette reader, on the same bytes.
#include "frontend/pictures/PictureFormat.h"
#include "frontend/pictures/LbmDecoder.h"
#include "frontend/pictures/PcxDecoder.h"
#include "frontend/pictures/PsdDecoder.h"
#include "frontend/pictures/TgaDecoder.h"
#include "frontend/pictures/VgaDecoder.h"
#include "imaging/TgaHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    PictureRecord record;
    RecognisePicture(file, "picture.vgr");
    // A TGA header alone may ask for a large black picture; that path is plain allocation, so huge ones
    // are left out to keep the runs fast.
    const prospectra::TgaHeader tga = prospectra::readTgaHeader(file);
    if (int64_t{int16_t(tga.width)} * int16_t(tga.height) <= (1 << 20))
        DecodeTGA(file, record);
    DecodePSD(file, record);
    DecodePCX(file, record);
    DecodeLBM(file, record);
    bool hasPalette = false;
    DecodeVGA(file, record, hasPalette);
    std::vector<uint32_t> palette;
    ReadPaletteFile(file, palette);
    return 0;
}
