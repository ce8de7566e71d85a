# The include check over small trees, one per case: cmake -DCHECK=<CheckIncludes.cmake>
# -DWORK=<scratch folder> -P IncludeCheckTest.cmake. Each case is "expected|include line", the
# line written into src/temperature/Engine.cpp of a tree that also holds
# src/temperature/windows/Window.h, src/temperature/Own.h and src/shell/Global.h.
set(cases
    "pass|#include \"shell/Global.h\""
    "pass|#include <QString>"
    "pass|#include \"temperature/windows/Window.h\""
    "fail|#include \"../shell/Global.h\""
    "fail|#  include \"./Own.h\""
    "fail|#include \"Own.h\""
    "fail|#include \"windows/Window.h\""
    "fail|#include <../shell/Global.h>"
    "fail|#include \"${WORK}/src/shell/Global.h\"")
set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 expected)
    list(GET parts 1 line)
    file(REMOVE_RECURSE "${WORK}")
    file(WRITE "${WORK}/src/shell/Global.h" "")
    file(WRITE "${WORK}/src/temperature/Own.h" "")
    file(WRITE "${WORK}/src/temperature/windows/Window.h" "")
    file(WRITE "${WORK}/src/temperature/Engine.cpp" "${line}\nint Engine();\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/src -P ${CHECK}
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
    if(result EQUAL 0)
        set(outcome pass)
    else()
        set(outcome fail)
        if(NOT output MATCHES "temperature/Engine.cpp")
            string(APPEND failures "\n  ${line}: the message names no file: ${output}")
        endif()
    endif()
    if(NOT outcome STREQUAL expected)
        string(APPEND failures "\n  ${line}: ${outcome}, expected ${expected}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
    message(FATAL_ERROR "Include check:${failures}")
endif()
