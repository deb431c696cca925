# Windows programs and libraries built with the MinGW-w64 cross compilers, beside the native build.
#
# ostrel_windows_binary(OUTPUT <file> COMPILER <g++ or gcc> SOURCES <files...>
#                       [COMPILE_OPTIONS <opts...>] [LINK_OPTIONS <opts...>] [DEPENDS <files...>])
# compiles each source into an object of its own (so that ccache, when it launches the native
# compilers, keeps them too) and links them into OUTPUT, statically: the result needs no MinGW
# library at run time.

function(ostrel_windows_binary)
    cmake_parse_arguments(ARG "" "OUTPUT;COMPILER" "SOURCES;COMPILE_OPTIONS;LINK_OPTIONS;DEPENDS" ${ARGN})
    get_filename_component(name "${ARG_OUTPUT}" NAME)
    get_filename_component(outputDir "${ARG_OUTPUT}" DIRECTORY)
    set(objectDir ${outputDir}/${name}.objects)
    set(objects "")
    foreach(source ${ARG_SOURCES})
        get_filename_component(sourceName "${source}" NAME)
        set(object ${objectDir}/${sourceName}.o)
        add_custom_command(
            OUTPUT ${object}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${objectDir}
            COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${ARG_COMPILER} ${ARG_COMPILE_OPTIONS} -MD -MF ${object}.d
                    -c ${source} -o ${object}
            DEPENDS ${source} ${ARG_DEPENDS}
            DEPFILE ${object}.d
            COMMENT "Compiling ${sourceName} for ${name}"
            COMMAND_EXPAND_LISTS VERBATIM)
        list(APPEND objects ${object})
    endforeach()
    add_custom_command(
        OUTPUT ${ARG_OUTPUT}
        COMMAND ${ARG_COMPILER} -static -s ${objects} ${ARG_LINK_OPTIONS} -o ${ARG_OUTPUT}
        DEPENDS ${objects}
        COMMENT "Linking ${name}"
        COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
