# The game palette (compiled into the engine), the pictures of the logo
# and game-over screens (archive entries 4, 5 and 134) and the title logo
# (entry 6). Included from assets/CMakeLists.txt before the archive is put
# together.

set(WOB_DEJAVU_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/GamePalette.cpp ${WOB_GEN_DIR}/game_palette.bin
    COMMAND mkpalette ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal
            ${WOB_GEN_DIR}/GamePalette.cpp ${WOB_GEN_DIR}/game_palette.bin
    DEPENDS mkpalette ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal
    COMMENT "Generating the game palette"
    VERBATIM)
list(APPEND WOB_GENERATED_SOURCES ${WOB_GEN_DIR}/GamePalette.cpp)

add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/logo_screen.bin ${WOB_GEN_DIR}/logo_palette.bin ${WOB_GEN_DIR}/gameover.bin
           ${WOB_GEN_DIR}/title_logo.bin
    COMMAND mkscreenart ${WOB_DEJAVU_BOLD} ${WOB_GEN_DIR}
    DEPENDS mkscreenart ${WOB_DEJAVU_BOLD}
    COMMENT "Painting the logo, game-over and title logo pictures"
    VERBATIM)
list(APPEND WOB_ARCHIVE_INPUTS
    ${WOB_GEN_DIR}/logo_screen.bin ${WOB_GEN_DIR}/logo_palette.bin ${WOB_GEN_DIR}/gameover.bin
    ${WOB_GEN_DIR}/title_logo.bin)
