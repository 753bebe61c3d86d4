#pragma once
// Folders of one test process, so that two copies of a suite on one machine
// never share a file: the persistent data folder (EXAMYEAR_DATA_DIR, set for
// the whole process before any test runs) and the folder for test output
// (screenshots, generated files). Both are named after the process id.
#include <string>

namespace TestFolders {
// The process's data folder, which EXAMYEAR_DATA_DIR names between tests.
const std::string& DataDir();
// Points EXAMYEAR_DATA_DIR back at DataDir() (instead of unsetting it, which
// would send later saves to the user's real data folder).
void RestoreDataDir();
// The process's output folder under the build's test-output ("run-<pid>"),
// created; kept after the run to be looked at, swept by a later run.
const std::string& OutputDir();
// A folder name for the temporary folder: `prefix` + pid.
std::string Unique(const std::string& prefix);
}  // namespace TestFolders
