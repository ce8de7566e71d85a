# Runs the catalogue's SQL text into a fresh SQLite file and moves it into place only when
# every statement succeeded, so a broken text never leaves a half-built catalogue.
set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
set(all "")
foreach(f ${SQL})
    file(READ "${f}" text)
    string(APPEND all "${text}\n")
endforeach()
file(WRITE "${tmp}.sql" "BEGIN;\n${all}\nCOMMIT;\n")
execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" INPUT_FILE "${tmp}.sql"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(REMOVE "${tmp}.sql")
if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "Catalogue SQL failed: ${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
