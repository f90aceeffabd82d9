/*
 * Passes one caller-owned buffer through an ordered list of handlers, front to back. GetData and
 * SetData differ only in the direction flag they hand to Run, which gives the same pointer and
 * full size to every handler set, so the handlers must agree on which bytes belong to whom.
 */
#include "ui/tui_command_setting.h"

namespace zor {

namespace {

constexpr auto kAutomaticNamePrefix = "Command";

// Ignores case: an item named "command1" makes the automatic name "Command1" count as taken.
[[nodiscard]] bool NameTaken(const std::vector<std::unique_ptr<TuiCommand>>& items,
                             const QString& name) {
    for (const auto& item : items) {
        if (item->Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

TuiCommand& TuiCommands::Add(const QString& AName) {
    auto item = std::make_unique<TuiCommand>();
    item->Name = AName;
    if (AName.isEmpty()) {
        // The search restarts at 1 on each call, so a freed number is used again: with Command1
        // and Command3 present, the new item becomes Command2, yet is appended last.
        for (int n = 1;; ++n) {
            const QString candidate = QLatin1String(kAutomaticNamePrefix) + QString::number(n);
            if (!NameTaken(FItems, candidate)) {
                item->Name = candidate;
                break;
            }
        }
    }
    FItems.push_back(std::move(item));
    return *FItems.back();
}

void TuiCommands::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FItems.erase(FItems.begin() + Index);
}

TuiCommand* TuiCommands::Items(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(Index)].get();
}

bool TuiCommandSetting::GetData(void* Buffer, int Size) {
    return Run(TuiGetSet::uiGet, Buffer, Size);
}

bool TuiCommandSetting::SetData(void* Buffer, int Size) {
    return Run(TuiGetSet::uiSet, Buffer, Size);
}

bool TuiCommandSetting::Run(TuiGetSet AType, void* Buffer, int Size) {
    // A negative size would reach the handlers as a huge byte count.
    if (Size < 0) return false;
    const auto size = static_cast<std::uint32_t>(Size);
    // By position and on a copy of the handler: a handler may add or delete commands,
    // itself included.
    for (int i = 0; i < Commands.Count(); ++i) {
        // Count() is read anew on each pass, so a command that a handler appends still runs in the
        // same call.
        const TuiCommand::TExecuteEvent handler = Commands.Items(i)->OnExecute;
        if (handler) handler(AType, Buffer, size);
    }
    return true;
}

}  // namespace zor
