# The fonts the UI names by default: Debian's Liberation fonts (fonts-liberation2),
# metric-compatible with Arial (Sans) and Times New Roman (Serif). The font
# manager files them under those family names.
#
#   ostrel_copy_fonts(<folder>)  copies them into <folder> at configure time.
set(OSTREL_FONT_SOURCE_DIR "/usr/share/fonts/truetype/liberation2" CACHE PATH
    "Folder of the Liberation fonts")
set(OSTREL_FONT_FILES
  LiberationSans-Regular.ttf LiberationSans-Bold.ttf
  LiberationSans-Italic.ttf LiberationSans-BoldItalic.ttf
  LiberationSerif-Regular.ttf LiberationSerif-Bold.ttf
  LiberationSerif-Italic.ttf LiberationSerif-BoldItalic.ttf)

function(ostrel_copy_fonts folder)
  foreach(font IN LISTS OSTREL_FONT_FILES)
    if(NOT EXISTS "${OSTREL_FONT_SOURCE_DIR}/${font}")
      message(FATAL_ERROR "${OSTREL_FONT_SOURCE_DIR}/${font} is missing (package fonts-liberation2)")
    endif()
    file(COPY "${OSTREL_FONT_SOURCE_DIR}/${font}" DESTINATION "${folder}")
  endforeach()
endfunction()

# The application's UI font family: Debian's Roboto (fonts-roboto-unhinted),
# the ten files of weights 100, 300, 500, 700 and 900, each upright and italic.
#
#   ostrel_copy_ui_fonts(<folder>)  copies them into <folder> at configure time.
set(OSTREL_UI_FONT_SOURCE_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF" CACHE PATH
    "Folder of the Roboto fonts")
set(OSTREL_UI_FONT_FILES
  Roboto-Thin.ttf Roboto-ThinItalic.ttf Roboto-Light.ttf Roboto-LightItalic.ttf
  Roboto-Medium.ttf Roboto-MediumItalic.ttf Roboto-Bold.ttf Roboto-BoldItalic.ttf
  Roboto-Black.ttf Roboto-BlackItalic.ttf)

function(ostrel_copy_ui_fonts folder)
  foreach(font IN LISTS OSTREL_UI_FONT_FILES)
    if(NOT EXISTS "${OSTREL_UI_FONT_SOURCE_DIR}/${font}")
      message(FATAL_ERROR
        "${OSTREL_UI_FONT_SOURCE_DIR}/${font} is missing (package fonts-roboto-unhinted)")
    endif()
    file(COPY "${OSTREL_UI_FONT_SOURCE_DIR}/${font}" DESTINATION "${folder}")
  endforeach()
endfunction()
