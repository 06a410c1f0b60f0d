# One interface target carries the warning flags for every project target.
add_library(terrion_warnings INTERFACE)
target_compile_options(terrion_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy (GCC bug 105329).
  target_compile_options(terrion_warnings INTERFACE -Wno-restrict)
endif()
