# The picture decoders of our own, free of Qt, shared by the picture library and its fuzzer, with what
# they include: their own headers as "frontend/pictures/...", the bottom layer and the imaging library's
# TGA header reader.
add_library(prospectra_pictures_headers INTERFACE)
target_include_directories(prospectra_pictures_headers INTERFACE ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(prospectra_pictures_headers INTERFACE prospectra_base prospectra_imaging)
set(PROSPECTRA_PICTURE_DECODER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PictureRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunLength.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TgaDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PsdDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PcxDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LbmDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VgaDecoder.cpp)
