# Each library exposes only its own headers, and those of what it links, so that an include of a
# library it does not link fails to compile. The headers a library lists among its sources are
# linked into a folder of its own under the build tree, at the path they are included by
# ("catalogue/DataAccess.h"); that folder is the library's public include directory.
function(dravonel_expose_headers target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        get_filename_component(header ${source} ABSOLUTE BASE_DIR ${folder})
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR}/src ${header})
        get_filename_component(directory ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${directory})
        file(CREATE_LINK ${header} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
    add_dependencies(${target} dravonel_include_check)
endfunction()

# Every library waits for a check of all sources under src/: an include that climbs out of its
# folder or names a file beside the includer would find a header without its library being
# linked (see CheckIncludes.cmake). The check runs again whenever a source changes.
file(GLOB_RECURSE DRAVONEL_CHECKED_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.hpp ${CMAKE_SOURCE_DIR}/src/*.cpp)
set(DRAVONEL_INCLUDE_STAMP ${CMAKE_BINARY_DIR}/include-check.stamp)
add_custom_command(
    OUTPUT ${DRAVONEL_INCLUDE_STAMP}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/src -DSTAMP=${DRAVONEL_INCLUDE_STAMP}
            -P ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake
    DEPENDS ${DRAVONEL_CHECKED_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake
    COMMENT "Checking that every include goes through the headers of linked libraries"
    VERBATIM)
add_custom_target(dravonel_include_check DEPENDS ${DRAVONEL_INCLUDE_STAMP})
