// The files a front end writes or reads back: a run's four result files and its case, a sweep's
// CSV and JSON, and the error that names a file that could not be written. Each is written under
// a temporary name and published whole, or not at all.
#pragma once

#include "caseio/run_case_file.h"  // runCaseFileName: BASE_cas.toml
#include "files/atomic_file.h"     // FileWriteError
#include "report/result_files.h"   // resultFileNames
#include "report/result_reader.h"  // readResultFiles, resultsFromRun
#include "sweep/sweep_files.h"     // sweepCsvPath, sweepJsonPath, writeSweepFiles
