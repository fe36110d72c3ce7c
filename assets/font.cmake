# The text font (archive entry 7), rasterised from DejaVu Sans Bold at build
# time, and its viewer. Included from assets/CMakeLists.txt before the
# archive is put together; uses WOB_DEJAVU_BOLD from screens.cmake.

find_package(Freetype REQUIRED)
add_executable(mkfont ${CMAKE_SOURCE_DIR}/tools/mkfont.cpp)
target_link_libraries(mkfont PRIVATE Freetype::Freetype)

add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/font.bin
    COMMAND mkfont ${WOB_DEJAVU_BOLD} ${WOB_GEN_DIR}/font.bin
    DEPENDS mkfont ${WOB_DEJAVU_BOLD}
    COMMENT "Rasterising the text font"
    VERBATIM)
list(APPEND WOB_ARCHIVE_INPUTS ${WOB_GEN_DIR}/font.bin)

# Renders the glyphs and sample screens of every language to PNG, with the
# engine's own text drawing.
add_executable(viewfont ${CMAKE_SOURCE_DIR}/tools/viewfont.cpp)
target_include_directories(viewfont PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(viewfont PRIVATE wob_engine PNG::PNG)
