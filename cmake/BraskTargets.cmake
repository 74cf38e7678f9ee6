# Shared target helpers: one place sets the warnings and the language level for every target, and
# a subsystem library is simply every .cpp file of its folder.

# BRASK_WERROR turns every warning into an error (CI builds the optimised build that way).
option(BRASK_WERROR "Treat warnings as errors" OFF)

function(brask_warnings target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # gcc 12 reports overlapping copies inside std::string's own code when optimising (appends
    # and assignments of short literals, gcc bug 105329), and members of a std::variant
    # alternative holding a std::vector as "maybe uninitialized" when the variant is moved (gcc
    # bug 105593); neither says anything about this code, so both are off for that compiler only.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
    endif()
    if(BRASK_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# brask_library(NAME DEPS...) builds src/NAME/*.cpp into the static library brask_NAME.
# A folder with no sources yet becomes an interface library so that dependents still link.
function(brask_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(brask_${name} STATIC ${sources})
        target_include_directories(brask_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(brask_${name} PUBLIC ${ARGN})
        brask_warnings(brask_${name})
    else()
        add_library(brask_${name} INTERFACE)
        target_include_directories(brask_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(brask_${name} INTERFACE ${ARGN})
    endif()
endfunction()

# brask_unit_tests(NAME DEPS...) builds tests/unit/NAME/*.cpp into the test program unit_NAME.
function(brask_unit_tests name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(unit_${name} ${sources})
    target_link_libraries(unit_${name} PRIVATE ${ARGN} brask_testsupport GTest::gtest_main GTest::gmock)
    target_compile_definitions(unit_${name} PRIVATE
        BRASK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BRASK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    brask_warnings(unit_${name})
    gtest_discover_tests(unit_${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
