# Writes the assembled menu templates as C++ byte tables (kMenu4096, ...), for MenuTemplates.cpp.
# cmake -DOUTPUT=MenuTemplateTables.inc -DTEMPLATES="4096=menu-4k.bin;8192=menu-f8.bin;..." -P EmbedMenuTemplates.cmake
set(tables "")
foreach(entry IN LISTS TEMPLATES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 size)
    list(GET parts 1 file)
    file(SIZE "${file}" actual)
    if(NOT actual EQUAL size)
        message(FATAL_ERROR "${file}: ${actual} bytes, a template of ${size} bytes was expected")
    endif()
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND tables "const std::uint8_t kMenu${size}[${size}] = {\n    ${bytes}\n};\n\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated at build time from src/multicart/templates (dasm); do not edit.

${tables}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
