# cmake -DNM=nm -DELF=file.elf -DOUTPUT=out.h -DNAMESPACE=ns -P symbols_header.cmake
# Every global data object and function of the program, as
#   inline constexpr Symbol kLivesLeft{address, size};   for the C name lives_left
execute_process(COMMAND ${NM} -S --defined-only ${ELF}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} failed on ${ELF}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
foreach(line IN LISTS lines)
    # address size type name; symbols without a size are the linker's own
    # (nm may print 32-bit values sign-extended to 64 bits: keep the low eight digits)
    if(NOT line MATCHES "^[0-9a-f]*([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]) [0-9a-f]*([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]) ([BDGSTR]) ([A-Za-z_][A-Za-z0-9_]*)$")
        continue()
    endif()
    set(address ${CMAKE_MATCH_1})
    set(size ${CMAKE_MATCH_2})
    set(name ${CMAKE_MATCH_4})
    string(REPLACE "_" ";" parts "${name}")
    set(camel "k")
    foreach(part IN LISTS parts)
        if(part STREQUAL "")
            continue()
        endif()
        string(SUBSTRING "${part}" 0 1 first)
        string(SUBSTRING "${part}" 1 -1 rest)
        string(TOUPPER "${first}" first)
        string(APPEND camel "${first}${rest}")
    endforeach()
    string(APPEND body "inline constexpr Symbol ${camel}{0x${address}u, 0x${size}u};  // ${name}\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from the symbol table of ${ELF}; do not edit.
#pragma once

#include <cstdint>

namespace ${NAMESPACE} {

struct Symbol {
    std::uint32_t address;
    std::uint32_t size;
};

${body}
}  // namespace ${NAMESPACE}
")
# Unchanged symbols leave the header's time stamp alone, so its users do not rebuild.
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
