# Removes from the stage folder every file that no content rule makes any more (a deleted or
# renamed source), so that the pack holds exactly what the sources describe. Atlas pages are
# kept: the atlas tool owns them and removes its own leftovers.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${EXPECTED} expected)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${STAGE}/*)
foreach(path IN LISTS present)
    if(NOT path IN_LIST expected AND NOT path MATCHES "/Graficos/Atlas/")
        message(STATUS "Removing ${path}: no source makes it any more")
        file(REMOVE ${path})
    endif()
endforeach()
