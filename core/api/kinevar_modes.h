// The modes of a derived case, as every front end takes them: the undamped modes at the mesh's
// stiffness levels, the damped modes, their crossings with the mesh orders, and their report as
// `kinevar-cli modes` prints it (text or JSON).
#pragma once

#include "modal/modal_analysis.h"  // analyseModes, ModalAnalysis
#include "report/modal_report.h"   // modalReportText, modalReportJson
