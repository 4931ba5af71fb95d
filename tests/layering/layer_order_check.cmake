# Checks that the program is built one way up: a folder includes only its own headers and those
# of the folders below it, and only the Qt window system and the program's entry see Qt.
#   cmake -DROOT=<checkout> -P layer_order_check.cmake
# Every offending line is named as "file:line: #include ...".
cmake_minimum_required(VERSION 3.25)

# The layers, lowest first. A folder may include its own headers and those of every folder on a
# lower row, never those of a folder on its own row or above. The store's public face
# ("vtx/...") counts as storage/. tests/, tools/ and bench/ stand beside the layers: they may
# include what they need, and nothing in the layers includes them.
set(layers
    "text"
    "storage"
    "runtime"
    "ui platform"
    "data"
    "base"
    "forms"
    "browse"
    "reports"
    "shell"
)
# The only files of the layers that include Qt headers.
set(qt_allowed "platform/qt/" "shell/main.cpp")

set(faults "")

# Appends a fault naming the line of `file` (relative to ROOT) that is `line`, the first such
# line from character `from` of `content` (the file's text with a line break put before it); sets
# `found_at` to where the line ends, so that a second line alike is found as itself.
function(name_fault file content from line)
    string(SUBSTRING "${content}" ${from} -1 rest)
    string(FIND "${rest}" "\n${line}" at)
    math(EXPR at "${from} + ${at}")
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX REPLACE "[^\n]" "" breaks "${before}")
    string(LENGTH "${breaks}" number)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" shown)
    set(faults ${faults} "${file}:${number}: ${shown}" PARENT_SCOPE)
    string(LENGTH "${line}" length)
    math(EXPR found_at "${at} + 1 + ${length}")
    set(found_at ${found_at} PARENT_SCOPE)
endfunction()

set(below "")
foreach(row IN LISTS layers)
    string(REPLACE " " ";" row_folders "${row}")
    foreach(folder IN LISTS row_folders)
        set(allowed ${below} ${folder})
        file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
        list(SORT sources)
        foreach(source IN LISTS sources)
            file(RELATIVE_PATH file "${ROOT}" "${source}")
            set(qt_forbidden TRUE)
            foreach(place IN LISTS qt_allowed)
                string(FIND "${file}" "${place}" at)
                if(at EQUAL 0)
                    set(qt_forbidden FALSE)
                endif()
            endforeach()
            file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
            set(content "")
            set(found_at 0)
            foreach(line IN LISTS includes)
                set(offends FALSE)
                if(line MATCHES "include[ \t]*\"([^/\"]*)/")
                    set(target "${CMAKE_MATCH_1}")
                    if(target STREQUAL "vtx")
                        set(target storage)
                    endif()
                    if(NOT target IN_LIST allowed)
                        set(offends TRUE)
                    endif()
                elseif(line MATCHES "include[ \t]*\"")
                    set(offends TRUE)  # a header named without its folder hides its layer
                elseif(qt_forbidden AND line MATCHES "include[ \t]*<Q")
                    set(offends TRUE)
                endif()
                if(offends)
                    if(content STREQUAL "")
                        file(READ "${source}" text)
                        set(content "\n${text}")
                    endif()
                    name_fault("${file}" "${content}" ${found_at} "${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(APPEND below ${row_folders})
endforeach()

if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "Includes against the order of the layers:\n  ${listed}")
endif()
