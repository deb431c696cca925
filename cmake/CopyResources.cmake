# Copies the program folders that exist in resources/ beside the executables.
# Called as: cmake -DSOURCE=<resources> -DDEST=<build folder> -P CopyResources.cmake
foreach(folder Formats Data)
    if(EXISTS "${SOURCE}/${folder}")
        file(COPY "${SOURCE}/${folder}" DESTINATION "${DEST}")
    endif()
endforeach()
