# Helpers shared by the CMake files of the project's folders.

# Warnings for the project's own code; third-party headers come in as system headers.
function(aot_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  # RapidJSON 1.1 declares its member-iterator comparisons so that C++20's reversed operators
  # make every `it == value.MemberEnd()` ambiguous to clang; GCC takes them as meant.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-ambiguous-reversed-operator)
  endif()
endfunction()

# A static library made of every .cpp below `dir`. A library without sources yet is an
# interface target, so that the folders can grow independently of each other.
function(aot_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    aot_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(aot_link name visibility)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} ${visibility} ${ARGN})
  endif()
endfunction()

# One executable per sub-folder of `dir` that holds a main.cpp; the folder name is its name.
function(aot_executables dir)
  file(GLOB children RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*)
  foreach(child ${children})
    if(EXISTS ${dir}/${child}/main.cpp)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/${child}/*.cpp)
      add_executable(${child} ${sources})
      aot_warnings(${child})
      target_link_libraries(${child} PRIVATE ${ARGN})
    endif()
  endforeach()
endfunction()

# An executable that loads game code images (platform/code). The images leave platform
# symbols undefined and take them from the executable at load time, so it exports its
# symbols and carries the whole platform library, not only the parts it calls itself.
function(aot_code_host target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" "$<TARGET_FILE:platform>" "LINKER:--no-whole-archive")
endfunction()
