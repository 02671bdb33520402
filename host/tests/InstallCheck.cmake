# Installs the build into a scratch prefix, checks that the program, its data, the desktop
# entry and the icon are in place, and runs the installed program headless.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/orbtangle share/applications/orbtangle.desktop share/icons/hicolor/256x256/apps/orbtangle.png
             share/orbtangle/images/bg_menu.png share/orbtangle/images/app_icon.png share/orbtangle/sounds/music.wav)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/orbtangle/images/contact_sheet.png)
  message(FATAL_ERROR "the art's contact sheet was installed")
endif()
file(READ ${PREFIX}/share/applications/orbtangle.desktop entry)
foreach(line "Exec=orbtangle" "Icon=orbtangle" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/orbtangle --headless --frames 30 --screenshot ${PREFIX}/menu.png
                        --data-dir ${PREFIX}/user
                RESULT_VARIABLE ran ERROR_QUIET)
if(NOT ran EQUAL 0 OR NOT EXISTS ${PREFIX}/menu.png)
  message(FATAL_ERROR "the installed program did not run")
endif()
