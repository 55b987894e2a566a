// vantrel-module-double: runs a command with the module double behind
// emulated hidraw nodes, so that the tool can be tried through its real HID
// path by hand. Run it under umockdev-wrapper:
//
//   umockdev-wrapper vantrel-module-double [--image FILE] [--interfaces LIST]
//       [--reads any|ignore-address|first-64] [--refuse-open] -- COMMAND [ARGS...]
//
//   --image FILE       keep the module's memory in FILE (a raw 256-byte image,
//                      as --simulate keeps it), so that it outlives the run
//   --interfaces LIST  the USB interface numbers, comma-separated (-1: an
//                      entry without one); default 1,2
//   --reads ANSWER     how the module answers reads away from the identity
//                      block: from any address (the default), always from
//                      address 0, or only for addresses 0-63
//   --refuse-open      the nodes refuse to open for lack of permission (a
//                      command run as root keeps its right to open them)
//
// The exit status is the command's.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "support/ModuleDouble.h"

namespace {

using vantrel::test::DoubleInterface;
using vantrel::test::DoubleLayout;

class StderrReporter : public vantrel::Reporter {
public:
    void ShowMessage(std::string_view text) override { std::cerr << text << '\n'; }
};

int Usage() {
    std::cerr << "usage: umockdev-wrapper vantrel-module-double [--image FILE] "
                 "[--interfaces LIST] [--reads any|ignore-address|first-64] [--refuse-open] "
                 "-- COMMAND [ARGS...]\n";
    return 2;
}

bool ParseInterfaces(const std::string& text, std::vector<DoubleInterface>& interfaces) {
    interfaces.clear();
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        try {
            std::size_t used = 0;
            const int number = std::stoi(item, &used);
            if (used != item.size() || number < -1 || number > 255) {
                return false;
            }
            interfaces.push_back({number, 1});
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

bool ParseReadAnswer(const std::string& text, vantrel::EmulatedModule::ReadAnswer& answer) {
    using Answer = vantrel::EmulatedModule::ReadAnswer;
    if (text == "any") {
        answer = Answer::AnyAddress;
    } else if (text == "ignore-address") {
        answer = Answer::IgnoresAddress;
    } else if (text == "first-64") {
        answer = Answer::FirstBlockOnly;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string image;
    DoubleLayout layout;
    bool refuseOpen = false;
    auto readAnswer = vantrel::EmulatedModule::ReadAnswer::AnyAddress;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--image" && first + 1 < argc) {
            image = argv[++first];
        } else if (arg == "--interfaces" && first + 1 < argc) {
            if (!ParseInterfaces(argv[++first], layout.interfaces)) {
                return Usage();
            }
        } else if (arg == "--reads" && first + 1 < argc) {
            if (!ParseReadAnswer(argv[++first], readAnswer)) {
                return Usage();
            }
        } else if (arg == "--refuse-open") {
            refuseOpen = true;
        } else {
            return Usage();
        }
    }
    if (first >= argc) {
        return Usage();
    }

    // The module tells of every failure to save its image through it.
    StderrReporter reporter;
    std::unique_ptr<vantrel::EmulatedModule> module;
    if (!image.empty()) {
        module = vantrel::EmulatedModule::WithImageFile(image, reporter);
        if (!module) {
            return 1;
        }
    }
    vantrel::test::ModuleDouble owner(layout, std::move(module));
    if (!owner.Problem().empty()) {
        std::cerr << "vantrel-module-double: " << owner.Problem() << '\n';
        return 1;
    }
    owner.SetReadAnswer(readAnswer);
    if (refuseOpen) {
        for (std::size_t i = 0; i < layout.interfaces.size(); ++i) {
            owner.RefuseOpen(i);
        }
    }

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[first], argv + first);
        std::perror(argv[first]);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
