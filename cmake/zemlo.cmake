# Shared compile settings of every engine library, test and benchmark.

add_library(zemlo_options INTERFACE)
file(RELATIVE_PATH ZEMLO_SOURCE_FROM_BUILD ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
target_include_directories(zemlo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zemlo_options INTERFACE
  -Wall -Wextra
  # Error reports and debug information name source files relative to the checkout, so that
  # objects do not depend on where the checkout is (and ccache can share them between checkouts).
  # ccache, given the checkout as its base folder, hands the compiler paths relative to the build
  # folder instead: those lose the same prefix, in its relative form.
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(ZEMLO_SOURCE_FROM_BUILD)
  target_compile_options(zemlo_options INTERFACE -ffile-prefix-map=${ZEMLO_SOURCE_FROM_BUILD}/=)
endif()

if(ZEMLO_SANITIZE)
  # The sanitized test build is compiled far more often than it is run: light optimisation and
  # line tables only (enough for the sanitizers' stack traces) halve its cost.
  foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  endforeach()
  target_compile_options(zemlo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zemlo_options INTERFACE -fsanitize=address,undefined)
endif()

if(ZEMLO_TSAN)
  if(ZEMLO_SANITIZE)
    message(FATAL_ERROR "ZEMLO_TSAN cannot be combined with ZEMLO_SANITIZE.")
  endif()
  target_compile_options(zemlo_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zemlo_options INTERFACE -fsanitize=thread)
endif()

find_package(Threads REQUIRED)
target_link_libraries(zemlo_options INTERFACE Threads::Threads)

# Unity builds compile a folder's sources in batches, so shared headers are parsed once per batch
# rather than once per file: the largest single saving on a cold two-core build.
option(ZEMLO_UNITY "Compile sources in unity batches" ON)
set(ZEMLO_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")

# zemlo_unity(target): batch the target's sources when unity builds are on.
function(zemlo_unity target)
  if(ZEMLO_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ZEMLO_UNITY_BATCH_SIZE})
    # GCC takes a source joined into a batch for a header and warns of every class that derives
    # from a file-local one (GoogleTest's fixtures), though each still has one definition.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# zemlo_library(name): one static library from every source file under the folder (an interface
# library while the folder holds only headers).
function(zemlo_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zemlo_options)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC zemlo_options)
  zemlo_unity(${name})
endfunction()

# zemlo_link(name libraries...): what a folder's library builds on, whether it is a static library
# or still an interface one.
function(zemlo_link name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# zemlo_link_archives(target names...): links each library's static archive where the system has
# one, else its shared library. Every shared library costs each start of the runtime a load and its
# symbol relocations; the archives cost nothing at start-up.
function(zemlo_link_archives target)
  foreach(name IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "ZEMLO_ARCHIVE_${name}" variable)
    find_library(${variable} NAMES lib${name}.a ${name} REQUIRED)
    target_link_libraries(${target} PRIVATE ${${variable}})
  endforeach()
endfunction()
