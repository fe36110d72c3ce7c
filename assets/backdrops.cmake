# The backdrop scripts (compiled into the engine) from the sources in
# assets/backdrops, one file a script, and their viewer:
#   cmake --build BUILD --target backdrop_pictures   (BUILD/backdropart/*.png)
# Included from assets/CMakeLists.txt.

add_library(wob_backdropc STATIC ${CMAKE_SOURCE_DIR}/tools/backdropc/BackdropCompiler.cpp)
target_include_directories(wob_backdropc PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(wob_backdropc PUBLIC wob_formats)
add_executable(mkbackdrops ${CMAKE_SOURCE_DIR}/tools/mkbackdrops.cpp)
target_link_libraries(mkbackdrops PRIVATE wob_backdropc)

file(GLOB WOB_BACKDROP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/backdrops/*.backdrop)
list(SORT WOB_BACKDROP_SOURCES)
add_custom_command(
    OUTPUT ${WOB_GEN_DIR}/BackdropScripts.cpp
    COMMAND mkbackdrops ${WOB_GEN_DIR}/BackdropScripts.cpp ${WOB_BACKDROP_SOURCES}
    DEPENDS mkbackdrops ${WOB_BACKDROP_SOURCES}
    COMMENT "Compiling the backdrop scripts"
    VERBATIM)
list(APPEND WOB_GENERATED_SOURCES ${WOB_GEN_DIR}/BackdropScripts.cpp)
