// The subcommands of jwg. Each takes the arguments after its own name and
// returns the exit code: 0 done, 1 failed, 2 wrong command line. What they
// share (parsing, output, FILE, the answer, errors) is in Cli.h.
#pragma once

#include "jwg/Cli.h"

using JwgArgs = jwg::Args;

int CmdDump(const JwgArgs& args);
int CmdReemit(const JwgArgs& args);
int CmdPlace(const JwgArgs& args);
int CmdSvg(const JwgArgs& args);
int CmdCheck(const JwgArgs& args);
int CmdApply(const JwgArgs& args);
int CmdRun(const JwgArgs& args);
