#include <iostream>
#include <set>
#include <string>

#include "cli/session.h"
#include "cli/terminal_text.h"

namespace zor {

void ReportUnreadableRecords(const TDM& dm) {
    // A command may load the store more than once (a check, then the locked edit).
    static std::set<std::string> told;
    for (const UnreadableRecord& record : dm.FUnreadableRecords) {
        const std::string line = DescribeUnreadableRecord(record);
        if (told.insert(line).second) std::cerr << "zorctl: " << TerminalSafe(line) << '\n';
    }
}

}  // namespace zor
