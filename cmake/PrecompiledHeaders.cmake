# Precompiled headers for the heavy third-party headers that most files include: Qt's widgets
# and charts for the window and the charts, GoogleTest for the tests. They cut the build of a
# clean checkout (what CI does) by some minutes; they change no generated code. Each set is
# compiled once, in a small target of its own, and the others reuse it: reuse needs the same
# compile options, which every target here shares.
option(KINEVAR_PRECOMPILED_HEADERS "Precompile the Qt and GoogleTest headers" ON)

set(KINEVAR_PCH_STANDARD <algorithm> <cmath> <cstdio> <filesystem> <functional> <map> <memory>
                         <optional> <string> <string_view> <vector>)
set(KINEVAR_PCH_QT
    <QApplication> <QChart> <QChartView> <QCheckBox> <QColor> <QComboBox> <QDialog> <QDir>
    <QFile> <QFileDialog> <QFileInfo> <QFont> <QHBoxLayout> <QLabel> <QLineEdit> <QLineSeries>
    <QMessageBox> <QPainter> <QPen> <QPushButton> <QScatterSeries> <QString> <QStringList>
    <QVBoxLayout> <QValueAxis> <QWidget>)
set(KINEVAR_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# kinevar_pch_donor(NAME HEADERS... LIBS...): a target that only compiles the headers.
function(kinevar_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled_anchor.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  kinevar_warnings(${name})
endfunction()

# kinevar_use_pch(TARGET DONOR): TARGET compiles with DONOR's precompiled headers, if they are on.
function(kinevar_use_pch target donor)
  if(KINEVAR_PRECOMPILED_HEADERS AND TARGET ${donor})
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
