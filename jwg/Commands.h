// The subcommands of jwg. Each takes the arguments after its own name and
// returns the exit code: 0 done, 1 failed, 2 wrong command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

using JwgArgs = std::vector<std::u16string>;

int CmdDump(const JwgArgs& args, std::ostream& out, std::ostream& err);
int CmdReemit(const JwgArgs& args, std::ostream& out, std::ostream& err);
int CmdPlace(const JwgArgs& args, std::ostream& out, std::ostream& err);
int CmdSvg(const JwgArgs& args, std::ostream& out, std::ostream& err);
int CmdCheck(const JwgArgs& args, std::ostream& out, std::ostream& err);
