# Precompiled headers: the Qt headers (and for the tests GoogleTest's) that
# most of the program's units include, parsed once per build tree instead of
# once per unit, which was most of each unit's compile time. A target opts in
# with one of
#     target_precompile_headers(<target> REUSE_FROM orvelo_core_pch)        Qt Core and Gui
#     target_precompile_headers(<target> REUSE_FROM orvelo_widgets_pch)     and Qt Widgets
#     target_precompile_headers(<target> REUSE_FROM orvelo_core_tests_pch)  Qt Core, Gui, GoogleTest
#     target_precompile_headers(<target> REUSE_FROM orvelo_tests_pch)       and Qt Widgets
# and its units are then compiled with that header included first.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a
# unit that leans on a precompiled header for an include it lacks.
if(NOT ORVELO_GUI)
    return()
endif()

# A header is reused only by units compiled with the options it was made
# with; those all come from the top-level flags, so each header has a target
# of its own that compiles nothing else.
function(orvelo_precompiled name header)
    add_library(orvelo_${name}_pch OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/precompiled/empty.cpp)
    target_link_libraries(orvelo_${name}_pch PRIVATE ${ARGN})
    target_precompile_headers(orvelo_${name}_pch PRIVATE
        ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/precompiled/${header})
endfunction()

orvelo_precompiled(core core.h Qt6::Gui)
orvelo_precompiled(widgets widgets.h Qt6::Widgets)
# Qt Test's headers stay out: they read a macro naming each test's folder.
if(ORVELO_TESTS AND NOT ORVELO_FUZZ)
    orvelo_precompiled(core_tests core_tests.h Qt6::Gui GTest::gtest GTest::gmock)
    orvelo_precompiled(tests tests.h Qt6::Widgets GTest::gtest GTest::gmock)
endif()
