# The block graphics painter, the stage compiler and the level viewer.
# Included from tools/CMakeLists.txt.
add_executable(mkblocks mkblocks.cpp)

# The compiler as a library, so that the tests and the fuzz target use the
# same code as the build.
add_library(wob_stagec STATIC stagec/StageCompiler.cpp)
target_include_directories(wob_stagec PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(wob_stagec PUBLIC wob_formats)
add_executable(mklevel mklevel.cpp)
target_link_libraries(mklevel PRIVATE wob_stagec)

add_executable(viewlevel viewlevel.cpp)
target_link_libraries(viewlevel PRIVATE wob_formats PNG::PNG)
