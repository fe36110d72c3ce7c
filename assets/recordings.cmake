# The recorded input of the title scene and of the two demonstrations of the
# first main stage. Each is played from its script (recordings/*.input) by
# mkrecording, which runs the game's engine on the compiled stage, so a
# recording always fits the stage as it now is. Included from
# assets/CMakeLists.txt before the archive is put together.

file(MAKE_DIRECTORY ${WOB_GEN_DIR}/recordings)
# NAME  KIND  STAGE  FRAMES
set(WOB_RECORDINGS
    "title title title 1800"
    "intro_long intro-long main0 1820"
    "intro_short intro-short main0 1575")
foreach(row ${WOB_RECORDINGS})
    separate_arguments(fields UNIX_COMMAND "${row}")
    list(GET fields 0 name)
    list(GET fields 1 kind)
    list(GET fields 2 stage)
    list(GET fields 3 frames)
    set(out ${WOB_GEN_DIR}/recordings/${name}.bin)
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/recordings/${name}.input)
    set(entries ${WOB_GEN_DIR}/stages/${stage}.hdr ${WOB_GEN_DIR}/stages/${stage}.map ${WOB_GEN_DIR}/stages/${stage}.blk)
    add_custom_command(
        OUTPUT ${out}
        COMMAND mkrecording ${kind} ${WOB_GEN_DIR}/stages ${script} ${frames} ${out}
        DEPENDS mkrecording ${script} ${entries}
        COMMENT "Recording ${name}"
        VERBATIM)
    list(APPEND WOB_ARCHIVE_INPUTS ${out})
endforeach()
