# Wobbert's sprites (compiled into the engine) from the ASCII art in
# assets/hero, and the sheet drawn as PNG to look at:
#   cmake --build BUILD --target hero_pictures   (BUILD/heroart/hero_Nx.png)
# Included from assets/CMakeLists.txt.

add_executable(mkhero ${CMAKE_SOURCE_DIR}/tools/mkhero.cpp)
target_include_directories(mkhero PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(mkhero PRIVATE PNG::PNG)

set(WOB_HERO_SHEET ${CMAKE_CURRENT_SOURCE_DIR}/hero/wobbert.hero)
add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/HeroSprites.cpp
    COMMAND mkhero source ${WOB_HERO_SHEET} ${WOB_GEN_DIR}/HeroSprites.cpp
    DEPENDS mkhero ${WOB_HERO_SHEET}
    COMMENT "Painting Wobbert's sprites"
    VERBATIM)
list(APPEND WOB_GENERATED_SOURCES ${WOB_GEN_DIR}/HeroSprites.cpp)

set(WOB_HEROART_DIR ${CMAKE_BINARY_DIR}/heroart)
set(pictures "")
foreach(scale 1 2 4)
    set(png ${WOB_HEROART_DIR}/hero_${scale}x.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${WOB_HEROART_DIR}
        COMMAND mkhero view ${WOB_HERO_SHEET} ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal ${png} ${scale}
        DEPENDS mkhero ${WOB_HERO_SHEET} ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal
        VERBATIM)
    list(APPEND pictures ${png})
endforeach()
add_custom_target(hero_pictures DEPENDS ${pictures})
