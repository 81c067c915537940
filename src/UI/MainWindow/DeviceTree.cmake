# Device tree of the main program: the device list with its host networks
# and camera items, the force-IP dialog with its address probe and the
# add-remote-camera dialog. Included by this folder's CMakeLists.txt before
# the main window's own library, which links jas_devicetree.
add_library(jas_devicetree STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QHostInterfaces.h ${CMAKE_CURRENT_LIST_DIR}/QHostInterfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QHostNetworks.h ${CMAKE_CURRENT_LIST_DIR}/QHostNetworks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QCameraItemText.h ${CMAKE_CURRENT_LIST_DIR}/QCameraItemText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QPingThread.h ${CMAKE_CURRENT_LIST_DIR}/QPingThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QForceIPWidget.h ${CMAKE_CURRENT_LIST_DIR}/QForceIPWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRemoteCameraRegistrar.h
  ${CMAKE_CURRENT_LIST_DIR}/QAddCameraWidget.h ${CMAKE_CURRENT_LIST_DIR}/QAddCameraWidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QDevListWidget.h ${CMAKE_CURRENT_LIST_DIR}/QDevListWidget.cpp
)
set_target_properties(jas_devicetree PROPERTIES AUTOMOC ON)
target_include_directories(jas_devicetree PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(jas_devicetree PUBLIC
  jas_camera jas_controls_main jas_common Qt5::Widgets Qt5::Network)
# The images come with the program's resource tree, which the program (or a
# test) links once: jas_add_resources(<exe> PROGRAM main).

jas_add_translations(PROGRAM jas TS ${CMAKE_CURRENT_LIST_DIR}/DeviceTree_zh_CN.ts)
