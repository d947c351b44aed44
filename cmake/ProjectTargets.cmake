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

# Every library sees only the headers of the libraries it links. Each one publishes its folder
# through an include root of its own, a build-tree folder holding one link to the source folder
# under its project path (include-roots/<target>/platform/engine -> platform/engine). A target
# reaches "platform/x/..." only when it links the target of platform/x, so an include of a
# folder that is not declared fails to compile.
function(aot_include_root name folder visibility)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    # A folder left by an earlier layout of the roots holds only links.
    if(IS_DIRECTORY ${root}/${folder})
      file(REMOVE_RECURSE ${root}/${folder})
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} ${visibility} ${root})
endfunction()

# aot_module(<target> <folder> [PUBLIC <targets>...] [PRIVATE <targets>...])
# A static library made of every .cpp below <folder>; PUBLIC names what its headers include,
# PRIVATE what only its sources do. A folder without sources is an interface target.
function(aot_module name folder)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    aot_include_root(${name} ${folder} PUBLIC)
    aot_warnings(${name})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    if(folder MATCHES "^platform/")
      set_property(GLOBAL APPEND PROPERTY AOT_PLATFORM_LIBRARIES ${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    aot_include_root(${name} ${folder} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# aot_program(<name> <libraries>...): the executable of the folder <name> below the current
# one, made of every .cpp in it, linking the given libraries and nothing else.
function(aot_program name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_executable(${name} ${sources})
  aot_warnings(${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  aot_include_root(${name} ${folder} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# An executable that loads game code images (platform/code). The images leave platform
# symbols undefined and take them from the executable at load time, so it exports its
# symbols and carries the whole platform library, not only the parts it calls itself.
function(aot_code_host target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  get_property(libraries GLOBAL PROPERTY AOT_PLATFORM_LIBRARIES)
  set(archives)
  foreach(library ${libraries})
    list(APPEND archives "$<TARGET_FILE:${library}>")
  endforeach()
  target_link_libraries(${target} PRIVATE ${libraries})
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()
