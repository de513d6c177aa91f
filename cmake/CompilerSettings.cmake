# Settings every target shares.
#
# Results must be bit-reproducible across builds: no fused multiply-add contraction, no fast-math,
# and pow() always called in the C library (compilers expand pow(x, 2.0) into x * x, which
# differs in the last bit for some x).
add_compile_options(-ffp-contract=off -fno-fast-math -fno-builtin-pow)

# Fuzzing instruments every target for coverage and checks it with both sanitizers.
if(KINEVAR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KINEVAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for the project's own targets.
function(kinevar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion
                                           -Wno-restrict)  # GCC 12 false positives (PR 105329)
endfunction()
