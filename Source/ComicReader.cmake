# The program: main hands over to the engine, whose start hook makes the main
# game loop. Its application folder is built beside it, so that the binary
# finds its settings, skins and resources in its own folder.
ostrel_executable(ComicReader SOURCES main.cpp ProgramHooks.cpp
                  DEPS AppSpine AppReader AppStartScreen AppLibrary AppControlLibrary)

set(COMIC_READER_APP_FOLDER "${CMAKE_CURRENT_BINARY_DIR}")
set(app_folder_source "${CMAKE_CURRENT_SOURCE_DIR}/AppFolder")
file(GLOB_RECURSE app_folder_files CONFIGURE_DEPENDS RELATIVE "${app_folder_source}"
     "${app_folder_source}/*")
list(FILTER app_folder_files EXCLUDE REGEX "(^|/)\\.gitattributes$")
set(app_folder_outputs)
foreach(file IN LISTS app_folder_files)
  add_custom_command(OUTPUT "${COMIC_READER_APP_FOLDER}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${app_folder_source}/${file}"
            "${COMIC_READER_APP_FOLDER}/${file}"
    DEPENDS "${app_folder_source}/${file}" VERBATIM)
  list(APPEND app_folder_outputs "${COMIC_READER_APP_FOLDER}/${file}")
endforeach()
# Every other skin is Midnight's with its own files on top: what a skin leaves
# out is taken from Midnight's, so a skin need only hold what it changes.
set(base_skin_source "${app_folder_source}/Skins/Midnight")
file(GLOB skin_folders LIST_DIRECTORIES true RELATIVE "${app_folder_source}/Skins"
     CONFIGURE_DEPENDS "${app_folder_source}/Skins/*")
set(derived_skins)
foreach(skin IN LISTS skin_folders)
  if(IS_DIRECTORY "${app_folder_source}/Skins/${skin}" AND NOT skin STREQUAL "Midnight")
    list(APPEND derived_skins "${skin}")
  endif()
endforeach()
file(GLOB_RECURSE base_skin_files CONFIGURE_DEPENDS RELATIVE "${base_skin_source}"
     "${base_skin_source}/*")
foreach(skin IN LISTS derived_skins)
  foreach(file IN LISTS base_skin_files)
    if(NOT EXISTS "${app_folder_source}/Skins/${skin}/${file}")
      set(output "${COMIC_READER_APP_FOLDER}/Skins/${skin}/${file}")
      add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E copy "${base_skin_source}/${file}" "${output}"
        DEPENDS "${base_skin_source}/${file}" VERBATIM)
      list(APPEND app_folder_outputs "${output}")
    endif()
  endforeach()
endforeach()
# No archives ship yet; the folder is where they go.
file(MAKE_DIRECTORY "${COMIC_READER_APP_FOLDER}/Resources")

# Artwork drawn from its SVG sources. The rasteriser's libraries keep caches
# for the life of the process, which the leak checker would count, and run
# blur filters on threads of their own that the thread checker cannot see into.
set(art_source "${CMAKE_CURRENT_SOURCE_DIR}/Art")
function(comic_reader_draw svg output)
  get_filename_component(output_folder "${output}" DIRECTORY)
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${output_folder}"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0
            $<TARGET_FILE:RasterizeSVGToPNG> "${svg}" "${output}"
    DEPENDS RasterizeSVGToPNG "${svg}" VERBATIM)
  set(app_folder_outputs ${app_folder_outputs} "${output}" PARENT_SCOPE)
endfunction()

comic_reader_draw("${art_source}/StartupSplashImage.svg"
                  "${COMIC_READER_APP_FOLDER}/Assets/StartupSplashImage.png")

# The skins' pictures, drawn into the same places of the application folder.
file(GLOB_RECURSE skin_art CONFIGURE_DEPENDS RELATIVE "${art_source}" "${art_source}/Skins/*.svg")
foreach(picture IN LISTS skin_art)
  string(REGEX REPLACE "\\.svg$" ".png" png "${picture}")
  comic_reader_draw("${art_source}/${picture}" "${COMIC_READER_APP_FOLDER}/${png}")
endforeach()

# The covers of the new releases, beside their document.
file(GLOB storefront_art CONFIGURE_DEPENDS RELATIVE "${art_source}/Storefront"
     "${art_source}/Storefront/*.svg")
foreach(picture IN LISTS storefront_art)
  string(REGEX REPLACE "\\.svg$" ".png" png "${picture}")
  comic_reader_draw("${art_source}/Storefront/${picture}"
                    "${COMIC_READER_APP_FOLDER}/Assets/Storefront/${png}")
endforeach()

# The pictures a derived skin does not draw itself are drawn from Midnight's.
file(GLOB_RECURSE base_skin_art CONFIGURE_DEPENDS RELATIVE "${art_source}/Skins/Midnight"
     "${art_source}/Skins/Midnight/*.svg")
foreach(skin IN LISTS derived_skins)
  foreach(picture IN LISTS base_skin_art)
    if(NOT EXISTS "${art_source}/Skins/${skin}/${picture}" AND NOT picture STREQUAL "Preview.svg")
      string(REGEX REPLACE "\\.svg$" ".png" png "${picture}")
      comic_reader_draw("${art_source}/Skins/Midnight/${picture}"
                        "${COMIC_READER_APP_FOLDER}/Skins/${skin}/${png}")
    endif()
  endforeach()
endforeach()

# The UI font family.
ostrel_copy_ui_fonts("${COMIC_READER_APP_FOLDER}/Assets/Fonts")

add_custom_target(ComicReaderAppFolder ALL DEPENDS ${app_folder_outputs})
add_dependencies(ComicReader ComicReaderAppFolder)

# The program run on an X server of the test's own, its screen looked at.
if(OSTREL_TESTS)
  find_package(X11 REQUIRED)
  ostrel_test(ComicReaderTests
              SOURCES tests/tComicReaderProgramTests.cpp tests/support/tXTestInput.h
                      tests/support/tXTestInput.cpp
                      ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
              DEPS OstrelImageCodecs OstrelFiles OstrelArchives OstrelDatabase AppDatabase
                   AppTestLocalServices X11::X11
                   X11::Xtst
              LABEL program)
  set(screenshots "${CMAKE_BINARY_DIR}/Testing/Temporary")
  file(MAKE_DIRECTORY "${screenshots}")
  target_compile_definitions(ComicReaderTests PRIVATE
    COMIC_READER_APP_FOLDER="${COMIC_READER_APP_FOLDER}"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>"
    XVFB_SCREEN_TO_PNG="$<TARGET_FILE:XvfbScreenToPNG>"
    RENDER_LAYOUT_TO_PNG="$<TARGET_FILE:RenderLayoutToPNG>"
    SCREENSHOT_FOLDER="${screenshots}")
  add_dependencies(ComicReaderTests ComicReader XvfbScreenToPNG RenderLayoutToPNG)
endif()
