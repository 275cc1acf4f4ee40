# The asset table generator and lom_add_asset_table(), which compiles a folder
# of files into a static library holding `const lom::AssetTable <SYMBOL>` and,
# with HASHES_SYMBOL, the hashes of its pages' inline scripts under that name.
add_executable(lom-asset-table-gen ${CMAKE_CURRENT_LIST_DIR}/asset_table/generate_asset_table.cpp)
target_include_directories(lom-asset-table-gen PRIVATE ${CMAKE_CURRENT_LIST_DIR}/asset_table)
target_link_libraries(lom-asset-table-gen PRIVATE PkgConfig::BROTLI PkgConfig::SODIUM Threads::Threads)

set(LOM_ASSET_TABLE_TOOL_DIR ${CMAKE_CURRENT_LIST_DIR}/asset_table CACHE INTERNAL "")

function(lom_add_asset_table)
  cmake_parse_arguments(ARG "" "TARGET;SOURCE_DIR;SYMBOL;HASHES_SYMBOL" "" ${ARGN})
  set(hashes_args)
  if(ARG_HASHES_SYMBOL)
    set(hashes_args --hashes-symbol ${ARG_HASHES_SYMBOL})
  endif()
  if(NOT IS_DIRECTORY "${ARG_SOURCE_DIR}")
    message(FATAL_ERROR "${ARG_SOURCE_DIR} does not exist: build the web client first (make web)")
  endif()
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${ARG_SOURCE_DIR}/*")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET})
  add_custom_command(
    OUTPUT ${out}/table.cpp ${out}/blob.S ${out}/blob.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND lom-asset-table-gen --source ${ARG_SOURCE_DIR} --out-cpp ${out}/table.cpp
            --out-asm ${out}/blob.S --out-blob ${out}/blob.bin --symbol ${ARG_SYMBOL} ${hashes_args}
    DEPENDS lom-asset-table-gen ${inputs}
    COMMENT "Compressing ${ARG_SOURCE_DIR} into the asset table ${ARG_SYMBOL}"
    VERBATIM)
  set_source_files_properties(${out}/blob.S PROPERTIES OBJECT_DEPENDS ${out}/blob.bin LANGUAGE ASM)
  # The table is thousands of constant initialisers: the optimiser and debug info make its
  # compile take minutes, and there is no code in it for them to improve.
  set_source_files_properties(${out}/table.cpp PROPERTIES COMPILE_OPTIONS "-O0;-g0")
  add_library(${ARG_TARGET} STATIC ${out}/table.cpp ${out}/blob.S)
  target_link_libraries(${ARG_TARGET} PUBLIC lom_assets)
endfunction()
