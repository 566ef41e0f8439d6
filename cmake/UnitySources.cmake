# The targets the source tree's folders define, each folder's before those of its subfolders.
function(kelmora_unity_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kelmora_unity_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets that compile sources (libraries and programs), in the walk's order.
function(kelmora_compiled_targets out)
  kelmora_unity_targets(${CMAKE_SOURCE_DIR} targets)
  set(compiled "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND compiled ${target})
    endif()
  endforeach()
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

# The C++ sources and headers (.cpp, .h, .hpp) of a target, absolute, in the target's order,
# leaving out those generated in the build tree (moc and the like).
function(kelmora_target_cxx_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(found "")
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|h|hpp)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${dir}/${source}")
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    if(rel MATCHES "^\\.\\./")
      continue() # generated in the build tree
    endif()
    list(APPEND found ${source})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Writes text to a file of the build tree, touching it only when its content changes, so that
# what depends on the file is not rebuilt for nothing.
function(kelmora_write_if_changed path text)
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

# Writes ${CMAKE_BINARY_DIR}/unity-sources.txt: every C++ source of the tree's targets, one a
# line, "target<TAB>path<TAB>joined" (or "alone" for a source with SKIP_UNITY_BUILD_INCLUSION),
# the path relative to the source tree. The unity names check (cmake/CheckUnityNames.py) reads it,
# so that it checks the very sources each target joins, whether or not this build is a unity one.
function(kelmora_write_unity_sources)
  kelmora_compiled_targets(targets)
  set(lines "")
  foreach(target ${targets})
    get_target_property(dir ${target} SOURCE_DIR)
    kelmora_target_cxx_sources(${target} sources)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
      get_source_file_property(skip ${source} DIRECTORY ${dir} SKIP_UNITY_BUILD_INCLUSION)
      if(source MATCHES "\\.h$")
        set(how header)
      elseif(skip)
        set(how alone)
      else()
        set(how joined)
      endif()
      string(APPEND lines "${target}\t${rel}\t${how}\n")
    endforeach()
  endforeach()
  kelmora_write_if_changed(${CMAKE_BINARY_DIR}/unity-sources.txt "${lines}")
endfunction()

# Writes ${CMAKE_BINARY_DIR}/program-sources.txt: whose each C++ source of the tree's targets is,
# by the target that compiles it, one a line, "program<TAB>path<TAB>name" or "test<TAB>path<TAB>",
# the path absolute. A target is the program's where it carries the property KELMORA_PROGRAM_ROOT
# (src/CMakeLists.txt gives it every target it makes, tests/CMakeLists.txt the write log's
# fixture), and a source's name is its path relative to that folder ("src/core/basSchemaUpgrade.cpp"):
# a folder of the program named tests is the program's all the same. The whole run's write check
# reads it (tests/support/WriteLog.h, WriteLog::SourceOf).
function(kelmora_write_program_sources)
  kelmora_compiled_targets(targets)
  set(lines "")
  foreach(target ${targets})
    get_target_property(root ${target} KELMORA_PROGRAM_ROOT)
    kelmora_target_cxx_sources(${target} sources)
    foreach(source ${sources})
      if(root)
        file(RELATIVE_PATH name ${root} ${source})
        string(APPEND lines "program\t${source}\t${name}\n")
      else()
        string(APPEND lines "test\t${source}\t\n")
      endif()
    endforeach()
  endforeach()
  kelmora_write_if_changed(${CMAKE_BINARY_DIR}/program-sources.txt "${lines}")
endfunction()
