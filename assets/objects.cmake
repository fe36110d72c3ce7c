# The pictures of the level's objects and the status bar (compiled into the
# engine) from the ASCII art in assets/objects, one file per family, and the
# sheets drawn as PNG to look at:
#   cmake --build BUILD --target object_pictures   (BUILD/objectart/FAMILY_Nx.png)
# The header lands in BUILD/generated/content/ObjectPictures.h, so the level
# content includes it as "content/ObjectPictures.h".
# Included from assets/CMakeLists.txt.

add_executable(mkobjects ${CMAKE_SOURCE_DIR}/tools/mkobjects.cpp)
target_include_directories(mkobjects PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(mkobjects PRIVATE PNG::PNG)

set(WOB_OBJECT_FAMILIES pickups platforms creatures effects boss statusbar)
set(WOB_OBJECT_SHEETS "")
foreach(family ${WOB_OBJECT_FAMILIES})
    list(APPEND WOB_OBJECT_SHEETS ${CMAKE_CURRENT_SOURCE_DIR}/objects/${family}.objects)
endforeach()

file(MAKE_DIRECTORY ${WOB_GEN_DIR}/content)
add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/content/ObjectPictures.h ${WOB_GEN_DIR}/ObjectPictures.cpp
    COMMAND mkobjects source ${WOB_GEN_DIR}/content/ObjectPictures.h ${WOB_GEN_DIR}/ObjectPictures.cpp
            ${WOB_OBJECT_SHEETS}
    DEPENDS mkobjects ${WOB_OBJECT_SHEETS}
    COMMENT "Painting the objects' pictures"
    VERBATIM)
list(APPEND WOB_GENERATED_SOURCES ${WOB_GEN_DIR}/ObjectPictures.cpp)

set(WOB_OBJECTART_DIR ${CMAKE_BINARY_DIR}/objectart)
set(pictures "")
foreach(family ${WOB_OBJECT_FAMILIES})
    foreach(scale 1 2 4)
        set(png ${WOB_OBJECTART_DIR}/${family}_${scale}x.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${WOB_OBJECTART_DIR}
            COMMAND mkobjects view ${CMAKE_CURRENT_SOURCE_DIR}/objects/${family}.objects
                    ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal ${png} ${scale}
            DEPENDS mkobjects ${CMAKE_CURRENT_SOURCE_DIR}/objects/${family}.objects
                    ${CMAKE_CURRENT_SOURCE_DIR}/palette/game.pal
            VERBATIM)
        list(APPEND pictures ${png})
    endforeach()
endforeach()
add_custom_target(object_pictures DEPENDS ${pictures})
