/*
 * Program entry: wraps the raw arguments and streams in ProgramIo and returns RunCli's exit code.
 */
#include "cli/Cli.h"
#include "cli/ProgramIo.h"

int main(int argc, char** argv) {
    vantrel::cli::ProgramIo io(argc, argv);
    return vantrel::cli::RunCli(io.Argc(), io.Argv(), io.Out(), io.Err(),
                                [&io] { return io.FlushOut(); });
}
