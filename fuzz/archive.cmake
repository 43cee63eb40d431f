# Interface archive and description files, fed straight to their readers.
if(TARGET orvelo_archive)
    orvelo_fuzzer(archive ${CMAKE_CURRENT_LIST_DIR}/fuzz_archive.cpp LIBS orvelo_skutils)
    orvelo_fuzzer(settings ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp LIBS orvelo_archive)
endif()
# Pages of the HTML panes, read and parsed as a pane does.
if(TARGET orvelo_common)
    orvelo_fuzzer(html ${CMAKE_CURRENT_LIST_DIR}/fuzz_html.cpp LIBS orvelo_common)
endif()
