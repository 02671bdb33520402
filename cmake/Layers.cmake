# The layers of the game as libraries, and the probes that show a layer cannot reach up.
# One static library per layer, made of every source under its folders. A layer sees only its
# own folders and those of the layers it links: each gets an include root in the build tree
# holding links to its folders alone, and the roots of the layers below reach it through
# linking. So an include of a higher layer's header is a missing file, not a silent dependency.
# Sources whose path (from the project's top) starts with one of EXCLUDE are left out.
function(add_layer_library name)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPS;EXCLUDE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  set(sources)
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  foreach(prefix ${L_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${prefix}")
  endforeach()
  add_library(${name} STATIC ${sources})
  orbtangle_warnings(${name})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  set_property(GLOBAL APPEND PROPERTY ORBTANGLE_LAYERS ${name})
endfunction()

# A test that a layer cannot reach `header` of a layer above it: a file including it, compiled
# with the include roots of the engine and of the layers given (the layer and those below it),
# must fail to find it.
function(add_layer_probe name header)
  set(roots -I${CMAKE_BINARY_DIR}/layers/engine)
  foreach(seen ${ARGN})
    list(APPEND roots -I${CMAKE_BINARY_DIR}/layers/${seen})
  endforeach()
  set(probe ${CMAKE_BINARY_DIR}/layer-probes/${name}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  add_test(NAME layer_probe_${name} COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only ${roots} ${probe})
  set_tests_properties(layer_probe_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${header}: No such file")
endfunction()
