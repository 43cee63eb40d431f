# Engine readers, each fed through a small valid catalogue (engine_fuzz).
add_library(engine_fuzz STATIC engine_fuzz.cpp)
target_link_libraries(engine_fuzz PUBLIC kolvex catalog_writer)
orvelo_fuzzer(tree fuzz_tree.cpp LIBS engine_fuzz)
orvelo_fuzzer(parts fuzz_parts.cpp LIBS engine_fuzz)
orvelo_fuzzer(pictures fuzz_pictures.cpp LIBS engine_fuzz)
orvelo_fuzzer(info fuzz_info.cpp LIBS engine_fuzz)
orvelo_fuzzer(pool fuzz_pool.cpp LIBS kolvex_core catalog_writer)
# The catalogue source reader and compiler, on sources held in memory.
orvelo_fuzzer(source fuzz_source.cpp LIBS catalog_compiler)
