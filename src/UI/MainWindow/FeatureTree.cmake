# The feature tree panel of the main program (the Feature dock): included by
# this folder's CMakeLists.txt before the main window's own library.
add_library(jas_featuretree STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QGetFeaturesThread.h ${CMAKE_CURRENT_LIST_DIR}/QGetFeaturesThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeaturesLoadSaveThread.h ${CMAKE_CURRENT_LIST_DIR}/QFeaturesLoadSaveThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFavoriteItems.h ${CMAKE_CURRENT_LIST_DIR}/QFavoriteItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFavoritesStore.h ${CMAKE_CURRENT_LIST_DIR}/QFavoritesStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureDescription.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureDescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureEditorFactory.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureEditorFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureNodeReader.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureNodeReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureReadRequests.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureReadRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureTreeBuilder.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureTreeBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureTreeFilter.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureTreeFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureXmlModel.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureXmlModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeaturesPanelControls.h ${CMAKE_CURRENT_LIST_DIR}/QFeaturesPanelControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureTreeFit.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureTreeFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureEditorRefresh.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureEditorRefresh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureValueInfo.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureValueInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureWriter.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureReaderPass.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureReaderPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeatureParameterFiles.h ${CMAKE_CURRENT_LIST_DIR}/QFeatureParameterFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QFeaturesWidget.h ${CMAKE_CURRENT_LIST_DIR}/QFeaturesWidget.cpp
)
set_target_properties(jas_featuretree PROPERTIES AUTOMOC ON)
target_include_directories(jas_featuretree PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(jas_featuretree PUBLIC
  jas_camera jas_controls_main jas_common ZiDovuzoRidavazHandle Qt5::Widgets Qt5::Xml)

jas_add_translations(PROGRAM jas TS ${CMAKE_CURRENT_LIST_DIR}/FeatureTree_zh_CN.ts)
