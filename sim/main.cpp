// zorsim: the virtual mouse, and `zorsim ctl` to steer a running one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid_backend_factory.h"
#include "device/sim_wire.h"
#include "platform/folders.h"
#include "platform/info_options.h"
#include "platform/ini_file.h"
#include "sim/sim_server.h"

namespace {

constexpr const char* kUsage =
    "usage: zorsim [--socket PATH] [--state FILE] [--wire-log FILE]\n"
    "              [--usb-timing none|full-speed|high-speed] [--unplugged]\n"
    "       zorsim ctl [--socket PATH] COMMAND...\n"
    "       zorsim --help | --version\n"
    "\n"
    "Runs the virtual mouse until SIGINT or SIGTERM.\n"
    "  --socket PATH     listen here (default $ZOR_SIM_SOCKET, else config.ini's [Transport]\n"
    "                    SimSocket, else <runtime>/zor/zorsim.sock)\n"
    "  --state FILE      load the 64 KiB memory from FILE when it exists; save it there\n"
    "  --wire-log FILE   append one JSON line per transfer: seq, op, report_id, data, result\n"
    "  --usb-timing T    answer each transfer after its modelled USB time (default none)\n"
    "  --unplugged       start unplugged\n"
    "\n"
    "zorsim ctl sends one control command to a running zorsim and prints its answer\n"
    "(exit 0, or 1 with the error on stderr).\n";

using zor::sim::UniqueFd;

// Written by the signal handler, read by the server's poll loop.
int gStopWriteFd = -1;

extern "C" void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!::write(gStopWriteFd, &byte, 1);
    errno = saved;
}

struct Options {
    zor::sim::ServerOptions server;
    std::string socketPath;
    std::vector<std::string> ctlWords;
    bool ctl = false;
};

// Nullopt after printing why; `exitCode` says how to end.
std::optional<Options> ParseArgs(int argc, char** argv, int& exitCode) {
    Options options;
    exitCode = 2;
    int i = 1;
    if (argc > 1 && std::string_view(argv[1]) == "ctl") {
        options.ctl = true;
        i = 2;
    }
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << '\n' << zor::sim::kCtlHelp;
            exitCode = 0;
            return std::nullopt;
        }
        if (arg == "--socket" && hasValue) {
            options.socketPath = argv[++i];
        } else if (options.ctl) {
            options.ctlWords.assign(argv + i, argv + argc);
            break;
        } else if (arg == "--state" && hasValue) {
            options.server.stateFile = argv[++i];
        } else if (arg == "--wire-log" && hasValue) {
            options.server.wireLog = argv[++i];
        } else if (arg == "--usb-timing" && hasValue) {
            const auto timing = zor::sim::ParseUsbTiming(argv[++i]);
            if (!timing) {
                std::cerr << "zorsim: unknown --usb-timing '" << argv[i] << "'\n" << kUsage;
                return std::nullopt;
            }
            options.server.usbTiming = *timing;
        } else if (arg == "--unplugged") {
            options.server.startUnplugged = true;
        } else {
            std::cerr << "zorsim: unexpected argument '" << arg << "'\n" << kUsage;
            return std::nullopt;
        }
    }
    if (options.ctl && options.ctlWords.empty()) {
        std::cerr << "zorsim ctl: no command\n" << kUsage;
        return std::nullopt;
    }
    return options;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

int RunCtl(const std::string& socketPath, const std::vector<std::string>& words) {
    // A socket message holds at most 70000 bytes, so the memory comes in two reads.
    const bool dump = words.size() == 1 && words[0] == "dump";
    std::vector<std::string> lines{JoinWords(words)};
    if (dump) {
        lines.emplace_back("read 0 32768");
        lines.emplace_back("read 32768 32768");
    }
    const std::vector<zor::sim::CtlOutcome> outcomes = zor::sim::SendCtl(socketPath, lines);
    for (const zor::sim::CtlOutcome& outcome : outcomes) {
        if (!outcome.delivered || outcome.result != 0) {
            std::cerr << "zorsim ctl: " << outcome.text;
            if (outcome.text.empty() || outcome.text.back() != '\n') std::cerr << '\n';
            return 1;
        }
    }
    if (!dump) {
        const std::string& text = outcomes[0].text;
        std::cout << text << (text.empty() || text.back() == '\n' ? "" : "\n");
        return 0;
    }
    std::string object = outcomes[0].text;
    if (outcomes.size() != 3 || object.empty() || object.back() != '}') {
        std::cerr << "zorsim ctl: bad dump answer\n";
        return 1;
    }
    object.pop_back();
    std::cout << object << ", \"memory\": \"" << outcomes[1].text << outcomes[2].text << "\"}\n";
    return 0;
}

int RunServer(const zor::sim::ServerOptions& options) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::cerr << "zorsim: pipe: " << std::strerror(errno) << '\n';
        return 1;
    }
    const UniqueFd stopRead(pipeFds[0]);
    const UniqueFd stopWrite(pipeFds[1]);
    gStopWriteFd = stopWrite.Get();

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    zor::sim::Server server(options, std::cerr);
    server.Run(stopRead.Get());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string help = std::string(kUsage) + '\n' + zor::sim::kCtlHelp;
    if (const std::optional<int> end =
            zor::AnswerInfoOption("zorsim", help, argc, argv, std::cout)) {
        return *end;
    }
    int exitCode = 0;
    const std::optional<Options> options = ParseArgs(argc, argv, exitCode);
    if (!options) return exitCode;
    try {
        // Where the other programs look for it.
        const std::string socketPath =
            options->socketPath.empty()
                ? zor::SimSocketPath(zor::IniFile::Load(zor::ProgramFolder() / "config.ini"))
                : options->socketPath;
        if (options->ctl) return RunCtl(socketPath, options->ctlWords);
        zor::sim::ServerOptions serverOptions = options->server;
        serverOptions.socketPath = socketPath;
        return RunServer(serverOptions);
    } catch (const std::exception& e) {
        std::cerr << "zorsim: " << e.what() << '\n';
        return 1;
    }
}
