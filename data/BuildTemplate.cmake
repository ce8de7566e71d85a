# Zips the XML parts of one template folder into its package; the part list first, so that
# readers which look at the archive's first entry find it. Written beside and renamed into place.
file(GLOB_RECURSE parts RELATIVE "${DIR}" "${DIR}/*")
list(SORT parts)
list(REMOVE_ITEM parts "[Content_Types].xml")
list(PREPEND parts "[Content_Types].xml")
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${tmp}" --format=zip "--mtime=2020-01-01 00:00:00 UTC" -- ${parts}
                WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Template ${OUT} failed: ${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
