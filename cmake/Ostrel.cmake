# The one way libraries, test programs and tools are declared in this tree.
#
#   ostrel_library(<name> [INTERFACE] SOURCES ... [DEPS ...] [SYSTEM_DEPS ...])
#     A static library (or a header-only INTERFACE library). DEPS are the
#     project's own lower layers; SYSTEM_DEPS are outside libraries, whose
#     headers are included as system headers.
#
#   ostrel_test(<name> SOURCES ... [DEPS ...] [LABEL <label>])
#     One GoogleTest program, registered with CTest test by test.
#
#   ostrel_executable(<name> SOURCES ... [DEPS ...])
#     A program of the tree (the application, tools).

# Real archives and images made by outside tools; tests that read them skip
# when the folder is absent.
set(OSTREL_SHARED_FIXTURES_DIR "${PROJECT_SOURCE_DIR}/../shared/fixtures" CACHE PATH
    "Folder of the shared test fixtures")

set(OSTREL_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wsuggest-override)

if(OSTREL_SANITIZE STREQUAL "asan")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -no-pie)
elseif(OSTREL_SANITIZE STREQUAL "tsan")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT OSTREL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "OSTREL_SANITIZE must be empty, asan or tsan")
endif()

function(_ostrel_target_options target)
  set(warnings ${OSTREL_WARNINGS})
  if(OSTREL_WERROR)
    list(APPEND warnings -Werror)
  endif()
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${warnings}>
                                           $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
endfunction()

function(ostrel_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE ${ARG_SOURCES})
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/Ostrel"
                                                 "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Ostrel"
                                            "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  foreach(dep IN LISTS ARG_SYSTEM_DEPS)
    target_link_libraries(${name} PUBLIC ${dep})
    if(TARGET ${dep})
      get_target_property(dirs ${dep} INTERFACE_INCLUDE_DIRECTORIES)
      if(dirs)
        target_include_directories(${name} SYSTEM PUBLIC ${dirs})
      endif()
    endif()
  endforeach()
  _ostrel_target_options(${name})
endfunction()

function(ostrel_test name)
  if(NOT OSTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The C++ runtime right after GoogleTest: in C++20 every object of the tree
  # carries its own weak copies of std::string's members, and the linker would
  # otherwise satisfy GoogleTest's references from whichever library comes next,
  # pulling in members (and their dependencies) the program never uses.
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main
                        stdc++)
  target_compile_definitions(${name} PRIVATE
    OSTREL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    OSTREL_SHARED_FIXTURES_DIR="${OSTREL_SHARED_FIXTURES_DIR}")
  _ostrel_target_options(${name})
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${name})
  endif()
  # Each program gets its own preferences and documents folders in the build
  # tree, so no test reads or writes the user's. (Two properties: a list value
  # would be split on its way through test discovery.)
  set(xdg "${CMAKE_CURRENT_BINARY_DIR}/${name}.home")
  file(MAKE_DIRECTORY "${xdg}/config" "${xdg}/documents")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                       PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300
                       ENVIRONMENT "XDG_CONFIG_HOME=${xdg}/config"
                       ENVIRONMENT_MODIFICATION "XDG_DOCUMENTS_DIR=set:${xdg}/documents")
endfunction()

function(ostrel_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  _ostrel_target_options(${name})
endfunction()

#   ostrel_library_from_parts(<name>)
#     A static library whose sources are gathered from the *.cmake files of the
#     current folder; each appends to <name>_SOURCES, <name>_DEPS and
#     <name>_SYSTEM_DEPS. Tests of the folder sit in tests/, whose *.cmake files
#     declare their own programs. The application's subsystems grow concern by
#     concern, so no one list is edited by every change.
macro(ostrel_library_from_parts name)
  set(${name}_SOURCES)
  set(${name}_DEPS)
  set(${name}_SYSTEM_DEPS)
  file(GLOB _ostrel_parts CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  list(SORT _ostrel_parts)
  foreach(_ostrel_part IN LISTS _ostrel_parts)
    include(${_ostrel_part})
  endforeach()
  if(${name}_SOURCES)
    list(REMOVE_DUPLICATES ${name}_DEPS)
    # Headers alone make an interface library: there is nothing to compile.
    set(_ostrel_kind)
    set(_ostrel_compiled ${${name}_SOURCES})
    list(FILTER _ostrel_compiled INCLUDE REGEX "\\.(c|cpp)$")
    if(NOT _ostrel_compiled)
      set(_ostrel_kind INTERFACE)
    endif()
    ostrel_library(${name} ${_ostrel_kind} SOURCES ${${name}_SOURCES} DEPS ${${name}_DEPS}
                   SYSTEM_DEPS ${${name}_SYSTEM_DEPS})
  endif()
  if(OSTREL_TESTS)
    file(GLOB _ostrel_test_parts CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cmake")
    list(SORT _ostrel_test_parts)
    foreach(_ostrel_part IN LISTS _ostrel_test_parts)
      include(${_ostrel_part})
    endforeach()
  endif()
endmacro()
