#pragma once

// The kinds of thing a file the tool writes may turn out to be, each made in a
// folder of a test: what every writer of the tool is tried against.

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestFiles.h"

namespace vantrel::test {

/// One kind of target, made in a folder under the name given to TargetCases:
/// how it is made, and whether a write to it succeeds. `written` is the
/// regular file that a successful write changes (empty: the target itself);
/// `reason` is part of the refusal.
struct TargetCase {
    const char* name;
    std::function<bool(const std::filesystem::path& dir)> make;  ///< false: cannot be made here
    bool writes;
    std::string written = "";
    const char* reason = "";
};

/// The targets, named `target`; a regular file made by a case holds `old`.
inline std::vector<TargetCase> TargetCases(std::string old, std::string target = "target") {
    namespace fs = std::filesystem;
    return {
        {"new file", [](const fs::path&) { return true; }, true},
        {"regular file",
         [old, target](const fs::path& dir) {
             WriteFile(dir / target, old);
             return true;
         },
         true},
        {"link to a file",
         [old, target](const fs::path& dir) {
             WriteFile(dir / "real", old);
             return MakeSymlink("real", dir / target);
         },
         true, "real"},
        {"links planted under guessable temporary names",
         [old, target](const fs::path& dir) {
             WriteFile(dir / target, old);
             WriteFile(dir / "victim", "victim\n");
             for (const std::string& name :
                  {target + ".new", target + ".tmp", "." + target + ".tmp", target + "~"}) {
                 if (!MakeSymlink("victim", dir / name)) {
                     return false;
                 }
             }
             return true;
         },
         true},
        {"FIFO", [target](const fs::path& dir) { return MakeFifo(dir / target); }, false, "",
         "FIFO"},
        {"directory",
         [target](const fs::path& dir) {
             fs::create_directory(dir / target);
             WriteFile(dir / target / "inner", "keep");
             return true;
         },
         false, "", "directory"},
        {"device node",
         [target](const fs::path& dir) {
    // Like /dev/null; only root can make one.
#ifdef _WIN32
             (void)dir;
             return false;
#else
             return ::mknod((dir / target).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
#endif
         },
         false, "", "character device"},
        {"dangling link",
         [target](const fs::path& dir) { return MakeSymlink("nowhere", dir / target); }, false, "",
         "leads nowhere"},
        {"link loop",
         [target](const fs::path& dir) {
             return MakeSymlink("other", dir / target) && MakeSymlink(target, dir / "other");
         },
         false, "", "loop"},
    };
}

}  // namespace vantrel::test
