# Interface archive and description files, fed straight to their readers.
if(TARGET orvelo_archive)
    add_library(fuzz_temp_file STATIC ${CMAKE_CURRENT_LIST_DIR}/fuzz_temp_file.cpp)
    target_link_libraries(fuzz_temp_file PUBLIC Qt6::Core)
    target_include_directories(fuzz_temp_file PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    orvelo_fuzzer(archive ${CMAKE_CURRENT_LIST_DIR}/fuzz_archive.cpp
        LIBS orvelo_skutils fuzz_temp_file)
    orvelo_fuzzer(settings ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp LIBS orvelo_archive)
endif()
# Pages of the HTML panes, read and parsed as a pane does.
if(TARGET orvelo_common)
    orvelo_fuzzer(html ${CMAKE_CURRENT_LIST_DIR}/fuzz_html.cpp LIBS orvelo_common)
endif()
# Description files, built into a described window offscreen.
if(TARGET orvelo_interpreter)
    orvelo_fuzzer(description ${CMAKE_CURRENT_LIST_DIR}/fuzz_description.cpp
        LIBS orvelo_interpreter fuzz_temp_file)
endif()
