# The block graphics painter, the stage compiler and the level viewer.
# Included from tools/CMakeLists.txt.
add_executable(mkblocks mkblocks.cpp)

# The compiler as a library, so that the game (a stage played from its
# source), the tests and the fuzz target use the same code as the build. It
# lives in src/stagec, a layer above play whose cell codes it writes.
add_library(wob_stagec STATIC ${CMAKE_SOURCE_DIR}/src/stagec/StageCompiler.cpp)
target_include_directories(wob_stagec PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(wob_stagec PUBLIC wob_formats)
add_executable(mklevel mklevel.cpp)
target_link_libraries(mklevel PRIVATE wob_stagec)

add_executable(viewlevel viewlevel.cpp)
target_link_libraries(viewlevel PRIVATE wob_formats PNG::PNG)
