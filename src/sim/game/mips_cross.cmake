# Programs for the simulated console, built with Debian's MIPS cross compiler.
# Nothing binary is kept in the repository: the BIOS stub, the demo game and
# the test programs are compiled here and embedded or handed to the tests.

find_program(TAVIK_MIPS_CC mipsel-linux-gnu-gcc)
find_program(TAVIK_MIPS_OBJCOPY mipsel-linux-gnu-objcopy)
find_program(TAVIK_MIPS_NM mipsel-linux-gnu-nm)
if(NOT TAVIK_MIPS_CC OR NOT TAVIK_MIPS_OBJCOPY OR NOT TAVIK_MIPS_NM)
    message(FATAL_ERROR "The simulated console's BIOS stub and demo game need Debian's MIPS "
        "cross compiler: apt-get install gcc-mipsel-linux-gnu binutils-mipsel-linux-gnu")
endif()

# The console's CPU: MIPS I, no floating point, code at fixed addresses. Cached so
# the test programs under tests/ build the same way.
set(TAVIK_MIPS_WERROR "")
if(TAVIK_WERROR)
    set(TAVIK_MIPS_WERROR -Werror)
endif()
set(TAVIK_MIPS_FLAGS -march=r3000 -mfp32 -msoft-float -mno-abicalls -fno-pic -O2
    -ffreestanding -fno-builtin -fno-stack-protector -fno-asynchronous-unwind-tables
    -fno-tree-loop-distribute-patterns -mno-check-zero-division
    -Wall -Wextra ${TAVIK_MIPS_WERROR} CACHE INTERNAL "MIPS cross compiler flags")

# tavik_mips_elf(NAME n SOURCES a.S b.c LINKER_SCRIPT x.ld [DEPENDS headers] [FLAGS ...])
# Links ${CMAKE_CURRENT_BINARY_DIR}/n.elf.
function(tavik_mips_elf)
    cmake_parse_arguments(ARG "" "NAME;LINKER_SCRIPT" "SOURCES;DEPENDS;FLAGS" ${ARGN})
    set(elf ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.elf)
    add_custom_command(OUTPUT ${elf}
        COMMAND ${TAVIK_MIPS_CC} ${TAVIK_MIPS_FLAGS} ${ARG_FLAGS}
                -nostdlib -static -Wl,--build-id=none -T ${ARG_LINKER_SCRIPT}
                -o ${elf} ${ARG_SOURCES}
        DEPENDS ${ARG_SOURCES} ${ARG_LINKER_SCRIPT} ${ARG_DEPENDS}
        COMMENT "Cross-compiling ${ARG_NAME} for the simulated console"
        VERBATIM)
endfunction()

# tavik_mips_exe(NAME n SOURCES ... [DEPENDS ...] [FLAGS ...])
# A PS-X EXE ${CMAKE_CURRENT_BINARY_DIR}/n.exe linked at 0x80010000; the
# linker script writes the 2048-byte header in front of the program.
function(tavik_mips_exe)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS;FLAGS" ${ARGN})
    tavik_mips_elf(NAME ${ARG_NAME} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS}
        FLAGS ${ARG_FLAGS} LINKER_SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/psx_exe.ld)
    set(elf ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.elf)
    set(exe ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.exe)
    add_custom_command(OUTPUT ${exe}
        COMMAND ${TAVIK_MIPS_OBJCOPY} -O binary ${elf} ${exe}
        DEPENDS ${elf}
        VERBATIM)
endfunction()

# tavik_mips_embed(BINARY file SOURCE out.cpp FUNCTION Name INCLUDE header)
# Writes a C++ source whose function Name() returns the file's bytes.
function(tavik_mips_embed)
    cmake_parse_arguments(ARG "" "BINARY;SOURCE;FUNCTION;INCLUDE" "" ${ARGN})
    add_custom_command(OUTPUT ${ARG_SOURCE}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_BINARY} -DOUTPUT=${ARG_SOURCE}
                -DFUNCTION=${ARG_FUNCTION} -DINCLUDE=${ARG_INCLUDE}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_binary.cmake
        DEPENDS ${ARG_BINARY} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_binary.cmake
        VERBATIM)
endfunction()

# tavik_mips_symbols(NAME n HEADER out.h NAMESPACE ns)
# Writes a header with the address and size of every global symbol of n.elf.
function(tavik_mips_symbols)
    cmake_parse_arguments(ARG "" "NAME;HEADER;NAMESPACE" "" ${ARGN})
    set(elf ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.elf)
    add_custom_command(OUTPUT ${ARG_HEADER}
        COMMAND ${CMAKE_COMMAND} -DNM=${TAVIK_MIPS_NM} -DELF=${elf} -DOUTPUT=${ARG_HEADER}
                -DNAMESPACE=${ARG_NAMESPACE} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/symbols_header.cmake
        DEPENDS ${elf} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/symbols_header.cmake
        VERBATIM)
endfunction()
