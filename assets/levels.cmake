# The block graphics (compiled into the engine), the stages (their level
# header, packed map and packed block table) and the pictures of the
# stage-selection page. Included from assets/CMakeLists.txt before the
# archive is put together.

file(GLOB WOB_BLOCK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/blocks/*.blocks)
set(WOB_BLOCK_INDEX ${WOB_GEN_DIR}/block_index.txt)
set(WOB_BLOCK_GRAPHICS ${WOB_GEN_DIR}/block_graphics.bin)
add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/BlockGraphics.cpp ${WOB_BLOCK_GRAPHICS} ${WOB_BLOCK_INDEX}
    COMMAND mkblocks ${WOB_GEN_DIR} ${WOB_BLOCK_SOURCES}
    DEPENDS mkblocks ${WOB_BLOCK_SOURCES}
    COMMENT "Painting the block graphics"
    VERBATIM)
list(APPEND WOB_GENERATED_SOURCES ${WOB_GEN_DIR}/BlockGraphics.cpp)

# Each stage becomes stages/NAME.hdr, .map and .blk; the manifest names them.
set(WOB_STAGES title training0 training1 main0 main1 main2 main3 main4 main5 main6 main7 main8 main9 main10 main11 main12 main13 main14 main15 main16 main17)
file(GLOB WOB_STAGE_LEGENDS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/stages/*.legend)
file(MAKE_DIRECTORY ${WOB_GEN_DIR}/stages)
foreach(stage ${WOB_STAGES})
    set(out ${WOB_GEN_DIR}/stages/${stage})
    add_custom_command(
        OUTPUT ${out}.hdr ${out}.map ${out}.blk
        COMMAND mklevel ${WOB_BLOCK_INDEX} ${CMAKE_CURRENT_SOURCE_DIR}/stages/${stage}.stage ${out}
        DEPENDS mklevel ${WOB_BLOCK_INDEX} ${CMAKE_CURRENT_SOURCE_DIR}/stages/${stage}.stage ${WOB_STAGE_LEGENDS}
        COMMENT "Compiling stage ${stage}"
        VERBATIM)
    list(APPEND WOB_ARCHIVE_INPUTS ${out}.hdr ${out}.map ${out}.blk)
endforeach()

# The stage-selection pictures of both level sets, in stage order; '-' is a
# stage not made yet, shown as a drawn tile in its world's colours until it
# exists.
set(WOB_MAIN_PICTURE_STAGES ${WOB_GEN_DIR}/stages/main0 ${WOB_GEN_DIR}/stages/main1 ${WOB_GEN_DIR}/stages/main2 ${WOB_GEN_DIR}/stages/main3 ${WOB_GEN_DIR}/stages/main4 ${WOB_GEN_DIR}/stages/main5 ${WOB_GEN_DIR}/stages/main6 ${WOB_GEN_DIR}/stages/main7 ${WOB_GEN_DIR}/stages/main8 ${WOB_GEN_DIR}/stages/main9 ${WOB_GEN_DIR}/stages/main10 ${WOB_GEN_DIR}/stages/main11 ${WOB_GEN_DIR}/stages/main12 ${WOB_GEN_DIR}/stages/main13 ${WOB_GEN_DIR}/stages/main14 ${WOB_GEN_DIR}/stages/main15 ${WOB_GEN_DIR}/stages/main16 ${WOB_GEN_DIR}/stages/main17)
set(WOB_EXPANSION_PICTURE_STAGES - - - - - - - - - - - - - - - - - -)
foreach(lset main expansion)
    string(TOUPPER ${lset} LSET)
    set(stages ${WOB_${LSET}_PICTURE_STAGES})
    set(deps "")
    foreach(s ${stages})
        if(NOT s STREQUAL "-")
            list(APPEND deps ${s}.hdr ${s}.map ${s}.blk)
        endif()
    endforeach()
    add_custom_command(
        OUTPUT ${WOB_GEN_DIR}/stagepics_${lset}_first.bin ${WOB_GEN_DIR}/stagepics_${lset}_reached.bin
               ${WOB_GEN_DIR}/stagepics_${lset}.png
        COMMAND viewlevel pictures ${WOB_BLOCK_GRAPHICS} ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal
                ${WOB_GEN_DIR}/stagepics_${lset}_first.bin ${WOB_GEN_DIR}/stagepics_${lset}_reached.bin
                ${WOB_GEN_DIR}/stagepics_${lset}.png ${lset} ${stages}
        DEPENDS viewlevel ${WOB_BLOCK_GRAPHICS} ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal ${deps}
        COMMENT "Painting the ${lset} stage pictures"
        VERBATIM)
    list(APPEND WOB_ARCHIVE_INPUTS ${WOB_GEN_DIR}/stagepics_${lset}_first.bin ${WOB_GEN_DIR}/stagepics_${lset}_reached.bin)
endforeach()

# Pictures to look at (not part of the game): the block sheet at three
# sizes and every stage whole, in the build's levelart folder.
#   cmake --build BUILD --target level_pictures
set(WOB_LEVELART_DIR ${CMAKE_BINARY_DIR}/levelart)
set(pictures "")
foreach(scale 1 2 4)
    set(png ${WOB_LEVELART_DIR}/blocks_${scale}x.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${WOB_LEVELART_DIR}
        COMMAND viewlevel blocks ${WOB_BLOCK_GRAPHICS} ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal ${png} ${scale}
        DEPENDS viewlevel ${WOB_BLOCK_GRAPHICS}
        VERBATIM)
    list(APPEND pictures ${png})
endforeach()
foreach(stage ${WOB_STAGES})
    set(png ${WOB_LEVELART_DIR}/${stage}.png)
    set(s ${WOB_GEN_DIR}/stages/${stage})
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${WOB_LEVELART_DIR}
        COMMAND viewlevel whole ${WOB_BLOCK_GRAPHICS} ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal ${s} ${png}
        DEPENDS viewlevel ${WOB_BLOCK_GRAPHICS} ${s}.hdr ${s}.map ${s}.blk
        VERBATIM)
    list(APPEND pictures ${png})
endforeach()
add_custom_target(level_pictures DEPENDS ${pictures})
