# One interface target carries the warning flags for every project target.
add_library(terrion_warnings INTERFACE)
target_compile_options(terrion_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
