#pragma once
// Platform services: the persistent data folder and whole-file access,
// network reachability, the system browser, and GB2312 decoding.
//
// Failures never throw: operations return false / nullopt and, when an
// error pointer is given, put a clear reason (naming the path or input) in it.
#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

namespace engine {

// The platform's estimate of whether the internet can be reached.
enum class NetworkReachability {
  NotReachable,
  ReachableViaMobileData,
  ReachableViaLocalNetwork,
};

namespace Platform {

// [SECTION] Persistent data folder and files
// The folder for the save files, ending in '/'. It is the folder named by the
// environment variable EXAMYEAR_DATA_DIR when that is set and not empty (tests
// use it), otherwise SDL's preference path for ExamYear. Created if missing.
std::string DataPath();
// The whole content of a file.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);
// Replaces the whole file atomically: the content goes to a temporary file in
// the same folder, is flushed to disk and renamed over the target, so a crash
// leaves either the old or the new file, never a torn one. The folder must
// exist.
bool WriteFile(const std::string& path, std::string_view content, std::string* error = nullptr);
bool Exists(const std::string& path);
// Removes the temporary files that WriteFile(path) calls of processes no
// longer running left behind (a kill mid-write); the number removed. A
// temporary file of a live process is kept: its write may be under way.
int RemoveStaleTemporaries(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path, std::string* error = nullptr);

// [SECTION] Network reachability
// A cheap check that sends nothing: the network counts as reachable when some
// interface other than loopback is up and running with an address that can
// route beyond the link (not a loopback or link-local address). Interfaces of
// mobile modems (wwan*, rmnet*, ppp*, wwp*) count as mobile data; any other as
// a local network, which is preferred when both exist.
NetworkReachability Reachability();
bool IsNetworkReachable();
// The enumerator's name, for the log ("NotReachable", ...).
const char* ReachabilityName(NetworkReachability reachability);
// Makes Reachability() report a fixed state (tests, headless runs); nullopt
// returns to the real check.
void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
// What one interface address contributes (the rule above).
NetworkReachability ClassifyInterface(std::string_view name, unsigned flags, const sockaddr* address);

// [SECTION] System browser
// Opens a web address (http or https only, see net/WebUrl.h) in the system
// browser by starting "xdg-open" with the address as its one argument, never
// through a shell. Returns once the program has been started; does not wait
// for it (a helper thread reaps it).
bool OpenURL(std::string_view url, std::string* error = nullptr);
// The program OpenURL starts (searched on PATH); tests point it elsewhere.
void SetBrowserLauncher(std::string program);

// [SECTION] Text
// GB2312 (EUC-CN) bytes to UTF-8. Invalid or truncated input gives nullopt
// and the offset of the first bad byte in *error.
std::optional<std::string> DecodeGB2312(std::string_view bytes, std::string* error = nullptr);

}  // namespace Platform
}  // namespace engine
