# Interface archive and description files, fed straight to their readers.
if(TARGET orvelo_archive)
    orvelo_fuzzer(archive ${CMAKE_CURRENT_LIST_DIR}/fuzz_archive.cpp LIBS orvelo_skutils)
    orvelo_fuzzer(settings ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp LIBS orvelo_archive)
endif()
# Description files, built into a described window offscreen.
if(TARGET orvelo_interpreter)
    orvelo_fuzzer(description ${CMAKE_CURRENT_LIST_DIR}/fuzz_description.cpp LIBS orvelo_interpreter)
endif()
