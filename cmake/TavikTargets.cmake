# Helpers shared by every folder's CMakeLists.

# The sanitizer build: every target of this project, compiled and linked with
# AddressSanitizer and UBSan, any report fatal. The console's MIPS programs are
# built by custom commands with the cross compiler and never see these flags.
if(TAVIK_SANITIZE)
    set(TAVIK_SANITIZE_FLAGS
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${TAVIK_SANITIZE_FLAGS})
    add_link_options(${TAVIK_SANITIZE_FLAGS})
    # GCC's uninitialised-use analysis misfires on the sanitizers' checks (in
    # std::regex, say); the plain build keeps that warning on our code.
    add_compile_options(-Wno-maybe-uninitialized)
endif()

# Warnings on our own code only; errors with TAVIK_WERROR.
function(tavik_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${TAVIK_WERROR}>:-Werror>)
endfunction()

# For a target with precompiled headers (TAVIK_PCH): a file whose flags drift
# from the header's would quietly compile without it, so GCC says so; and
# ccache keeps such a compile only when told to trust the header's macros and
# time stamps, else every file misses the cache.
function(tavik_pch_user target)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
        set(trusting ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros)
        set_target_properties(${target} PROPERTIES
            CXX_COMPILER_LAUNCHER "${trusting};${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
endfunction()

# One static library per core subsystem; tavik_core gathers them. The linker
# does not check the layering: every library exports all of src/ and the
# windows are one library, so a wrong include links as long as something else
# links its library. tests/layering checks every include against src/layers.txt.
#   tavik_core_library(NAME tavik_link SOURCES a.cpp b.cpp DEPENDS tavik_platform)
function(tavik_core_library)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS})
    tavik_warnings(${ARG_NAME})
endfunction()
