#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zor {

// A named function with its own copy of a data buffer.
class TuiFunctionItem {
public:
    using TExecuteEvent =
        std::function<void(int AFunctionID, void* BufferPointer, std::uint32_t Size)>;

    TuiFunctionItem(const TuiFunctionItem&) = delete;
    TuiFunctionItem& operator=(const TuiFunctionItem&) = delete;

    QString Name;
    QString ShortDescription;
    QString Description;
    // Stored only; nothing acts on them.
    QString Caption;
    QString Hint;
    QString Data;
    TExecuteEvent OnExecute;

    // The number of the automatic name; 0 for an item named before insertion.
    [[nodiscard]] std::uint32_t ItemID() const { return FItemID; }
    // nullptr and 0 until a buffer is set.
    [[nodiscard]] void* BufferPointer() { return FBuffer.empty() ? nullptr : FBuffer.data(); }
    [[nodiscard]] std::uint32_t BufferSize() const {
        return static_cast<std::uint32_t>(FBuffer.size());
    }
    [[nodiscard]] std::uint32_t GetBufferSize() const { return BufferSize(); }

    // Replaces the buffer with a copy of ABufferSize bytes of ABuffer; a size of 0 or a null
    // ABuffer leaves the item unchanged.
    void SetBuffer(const void* ABuffer, std::uint32_t ABufferSize);
    // Copies BufferSize bytes into ABuffer; false when there was nothing to copy.
    bool GetBuffer(void* ABuffer) const;
    void RunIt();

private:
    friend class TuiFunctions;
    TuiFunctionItem() = default;

    std::uint32_t FItemID = 0;
    std::vector<std::byte> FBuffer;
};

// The items of a function manager. Items keep their address while they are in the collection.
class TuiFunctions {
public:
    TuiFunctions() = default;
    TuiFunctions(const TuiFunctions&) = delete;
    TuiFunctions& operator=(const TuiFunctions&) = delete;

    // An empty name gets the first free "Item" + n, and ItemID n.
    TuiFunctionItem& Add(const QString& AName = {});
    // Out-of-range indexes are ignored.
    void Delete(int Index);
    void Clear() { FItems.clear(); }

    [[nodiscard]] int Count() const { return static_cast<int>(FItems.size()); }
    // nullptr when Index is out of range.
    [[nodiscard]] TuiFunctionItem* Items(int Index) const;

private:
    std::vector<std::unique_ptr<TuiFunctionItem>> FItems;
};

class TuiFunctionManager {
public:
    TuiFunctions Items;
};

}  // namespace zor
