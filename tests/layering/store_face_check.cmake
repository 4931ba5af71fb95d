# Checks that the store is used through its public face: the program's modules include only
# the store's public headers (vtx/...), never its internals (storage/...), and the public
# headers include nothing but each other and the standard library.
#   cmake -DROOT=<checkout> -P store_face_check.cmake

set(program_modules base browse data forms platform reports runtime shell ui)
set(faults "")

foreach(module IN LISTS program_modules)
    file(GLOB_RECURSE sources "${ROOT}/${module}/*.cpp" "${ROOT}/${module}/*.h")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" lines REGEX "^#include \"storage/")
        foreach(line IN LISTS lines)
            file(RELATIVE_PATH where "${ROOT}" "${source}")
            list(APPEND faults "${where}: ${line}")
        endforeach()
    endforeach()
endforeach()

file(GLOB face_headers "${ROOT}/storage/include/vtx/*.h")
foreach(header IN LISTS face_headers)
    file(STRINGS "${header}" lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^#include \"vtx/")
            file(RELATIVE_PATH where "${ROOT}" "${header}")
            list(APPEND faults "${where}: ${line}")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "The store's internals used past its public face:\n  ${listed}")
endif()
