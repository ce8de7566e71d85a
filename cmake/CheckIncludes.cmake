# Run as a script (cmake -DROOT=<folder> [-DSTAMP=<file>] -P CheckIncludes.cmake): fails when a
# source under ROOT includes a file other than by the path the libraries expose it at. A path
# climbing out (".."), an absolute path, or a quoted name found beside the including file would
# reach a header of a library that is not linked, where the compiler would never see the link
# missing.
file(GLOB_RECURSE sources "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.cpp")
set(faults "")
foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
            continue()
        endif()
        set(delimiter "${CMAKE_MATCH_1}")
        set(path "${CMAKE_MATCH_2}")
        set(bad FALSE)
        if(path MATCHES "^/" OR path MATCHES "(^|/)\\.\\.?(/|$)")
            set(bad TRUE)
        elseif(delimiter STREQUAL "\"" AND EXISTS "${folder}/${path}")
            set(bad TRUE)
        endif()
        if(bad)
            file(RELATIVE_PATH shown "${ROOT}" "${source}")
            string(APPEND faults "\n  ${shown}: ${line}")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Includes that bypass the headers a library links (include a header by "
        "its path under src/, such as \"shell/Global.h\", from a library the target links):"
        "${faults}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
