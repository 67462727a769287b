# The fuzz targets, one per store reader and one over a whole data folder;
# each has its seeds in corpus/<name>.
# Included by fuzz/CMakeLists.txt and by the top CMakeLists.txt (in a
# sanitizer build with clang).
set(ROVAN_FUZZ_TARGETS
    fuzz_clipdata
    fuzz_description
    fuzz_catalogue
    fuzz_onenumber
    fuzz_settings
    fuzz_bulk
    fuzz_attachments
    fuzz_datafolder
)
set(ROVAN_FUZZ_SEEDS ${CMAKE_CURRENT_LIST_DIR}/corpus)
set(ROVAN_FUZZ_SECONDS 2 CACHE STRING "Seconds each fuzz target runs as a test")

# A short run of each target as a test: over its seeds and what grows from
# them (new inputs go to a folder of the build, never into the seeds).
function(rovan_add_fuzz_tests binaryDir)
    foreach(target IN LISTS ROVAN_FUZZ_TARGETS)
        set(work ${binaryDir}/corpus/${target})
        file(MAKE_DIRECTORY ${work})
        add_test(NAME ${target}
                 COMMAND ${binaryDir}/${target} -max_total_time=${ROVAN_FUZZ_SECONDS} -timeout=10
                         -rss_limit_mb=1024 -artifact_prefix=${binaryDir}/${target}-
                         ${work} ${ROVAN_FUZZ_SEEDS}/${target})
        set_tests_properties(${target} PROPERTIES LABELS fuzz)
    endforeach()
endfunction()
