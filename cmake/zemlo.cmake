# Shared compile settings of every engine library, test and benchmark.

add_library(zemlo_options INTERFACE)
target_include_directories(zemlo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zemlo_options INTERFACE
  -Wall -Wextra
  # Error reports and debug information name source files relative to the checkout, so that
  # objects do not depend on where the checkout is (and ccache can share them between checkouts).
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(ZEMLO_SANITIZE)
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

# zemlo_library(name): one static library from every source file under the folder.
function(zemlo_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC zemlo_options)
endfunction()
