// tavik-tool rst: a result file as text export lines.
#include <ostream>

#include "results/result_file.h"
#include "tool/tool_commands.h"

namespace tavik::tool {

int RunRst(ToolEnv& env, ToolArgs args) {
    if (args.size() != 1) {
        for (const auto& command : Commands())
            if (std::string(command.name) == "rst")
                return UsageError(env, command, "rst takes one FILE");
    }
    ResultList list;
    const ResultFileError error = LoadResultFile(args[0], list);
    if (error != ResultFileError::None)
        return FileError(env.err, ResultFileMessage(error, args[0]), args[0]);
    env.out << list.Text(ResultList::TextRows::All, 0, "\n");
    return kExitOk;
}

}  // namespace tavik::tool
