# Builds for finding faults rather than for playing: the sanitizers, and the
# libFuzzer targets under tests/fuzz, which need clang.
option(ULVAREN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ULVAREN_FUZZ "Build the libFuzzer targets (clang; implies ULVAREN_SANITIZE)" OFF)

if(ULVAREN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ULVAREN_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  set(ULVAREN_SANITIZE ON)
  # Coverage for the fuzzer in every library; the targets link its driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(ULVAREN_SANITIZE)
  # Undefined behaviour stops the program, so a test or a fuzz run fails on it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
