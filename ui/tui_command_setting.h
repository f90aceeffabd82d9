#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zor {

enum class TuiGetSet : int { uiGet = 0, uiSet = 1 };

// One named handler of a command setting.
class TuiCommand {
public:
    using TExecuteEvent =
        std::function<void(TuiGetSet AType, void* Buffer, std::uint32_t BufferSize)>;

    QString Name;
    QString Description;
    TExecuteEvent OnExecute;
};

// The ordered commands of a command setting. Items keep their address while they are in the
// collection, so a form may hold on to the ones it created.
class TuiCommands {
public:
    TuiCommands() = default;
    TuiCommands(const TuiCommands&) = delete;
    TuiCommands& operator=(const TuiCommands&) = delete;

    // An empty name gets the first free "Command" + n.
    TuiCommand& Add(const QString& AName = {});
    // Out-of-range indexes are ignored.
    void Delete(int Index);
    void Clear() { FItems.clear(); }

    [[nodiscard]] int Count() const { return static_cast<int>(FItems.size()); }
    // nullptr when Index is out of range.
    [[nodiscard]] TuiCommand* Items(int Index) const;

private:
    std::vector<std::unique_ptr<TuiCommand>> FItems;
};

// Hands one caller-owned buffer to every command in order, so each one reads or writes its
// own part of the state.
class TuiCommandSetting {
public:
    TuiCommands Commands;

    // A negative size runs no handler and returns false; otherwise true.
    bool GetData(void* Buffer, int Size);
    bool SetData(void* Buffer, int Size);

private:
    bool Run(TuiGetSet AType, void* Buffer, int Size);
};

}  // namespace zor
