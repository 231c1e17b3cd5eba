# The program's own code builds without a warning: a new one fails the build
# (-DCORVANE_WERROR=OFF for a compiler newer than the project's).
option(CORVANE_WERROR "Warnings in the program's code fail the build" ON)
function(corvane_product_options name)
    if(CORVANE_WERROR)
        target_compile_options(${name} PRIVATE -Werror)
    endif()
endfunction()

# corvane_library(NAME LIBS ...): a static library of every .cpp in the calling folder
# (and its subfolders listed in SUBDIRS).
function(corvane_library name)
    cmake_parse_arguments(A "" "" "LIBS;SUBDIRS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(s ${A_SUBDIRS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${s}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(${name} STATIC ${sources})
    corvane_product_options(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# Test code itself is compiled for the compiler's speed (-O1 costs what -O0 does, -O2 half as
# much again): the code under test keeps the build's optimisation in its libraries.
set(CORVANE_TEST_OPT "-O1" CACHE STRING "Optimisation of the tests' own sources")
function(corvane_test_options name)
    if(CORVANE_TEST_OPT)
        target_compile_options(${name} PRIVATE ${CORVANE_TEST_OPT})
    endif()
endfunction()

# corvane_test(NAME LIBS ... [PLATFORM p]): one GoogleTest executable of every .cpp in the calling
# folder; each test becomes its own CTest case, run headless: on the offscreen platform, or on `p`
# (the same with its options, such as a screen of another size).
function(corvane_test name)
    cmake_parse_arguments(A "" "PLATFORM" "LIBS" ${ARGN})
    if(NOT A_PLATFORM)
        set(A_PLATFORM offscreen)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support ${A_LIBS})
    corvane_test_options(${name})
    # Parameterised cases are named by their generators alone: a printed value would put the
    # bytes of a struct (pointers included, new at every build) into the test's name.
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${A_PLATFORM}"
        DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES)
endfunction()
