# The fuzz build (TAVIK_FUZZ): clang only, every target instrumented for
# libFuzzer's coverage and checked by AddressSanitizer and UBSan. The fuzz
# programs themselves add -fsanitize=fuzzer (see fuzz/CMakeLists.txt); the
# libraries only take the coverage hooks, so they keep no main of their own.
# The console's MIPS programs are built by custom commands and never see these.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVIK_FUZZ needs clang (libFuzzer): configure a separate build "
        "directory with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()
set(TAVIK_FUZZ_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${TAVIK_FUZZ_SANITIZERS}
    -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_link_options(-fsanitize=${TAVIK_FUZZ_SANITIZERS})
