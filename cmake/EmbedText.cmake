# Writes a C++ header that holds text files as constants, byte for byte, so that a program carries them
# without looking for files when it runs:
#   cmake -DOUTPUT=header.h -DNAMES="kOne|kTwo" -DFILES="one.css|two.js" -P EmbedText.cmake
# Each constant is a std::string_view in namespace prospectra over the file's bytes.
string(REPLACE "|" ";" names "${NAMES}")
string(REPLACE "|" ";" files "${FILES}")
set(text "#pragma once\n// Made by the build from ")
foreach(file ${files})
  get_filename_component(shown "${file}" NAME)
  string(APPEND text "${shown} ")
endforeach()
string(APPEND text "(cmake/EmbedText.cmake); edit those files, not this one.\n")
string(APPEND text "#include <string_view>\n\nnamespace prospectra {\n")
foreach(name file IN ZIP_LISTS names files)
  file(READ "${file}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(APPEND text "\ninline constexpr char ${name}Bytes[] = {\n    ${bytes}'\\0'};\n")
  string(APPEND text "inline constexpr std::string_view ${name}(${name}Bytes, sizeof ${name}Bytes - 1);\n")
endforeach()
string(APPEND text "\n} // namespace prospectra\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
