/*
 * Keeps an ordered list of named functions, each holding a private copy of a byte buffer that
 * RunIt hands to its handler. A caller adds an item, sets its handler and buffer, then runs it.
 */
#include "ui/tui_function_manager.h"

#include <cstring>

namespace zor {

namespace {

constexpr auto kAutomaticNamePrefix = "Item";

[[nodiscard]] bool NameTaken(const std::vector<std::unique_ptr<TuiFunctionItem>>& items,
                             const QString& name) {
    for (const auto& item : items) {
        if (item->Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

void TuiFunctionItem::SetBuffer(const void* ABuffer, std::uint32_t ABufferSize) {
    if (ABufferSize == 0 || ABuffer == nullptr) return;
    const auto* bytes = static_cast<const std::byte*>(ABuffer);
    // The vector takes exactly the new size, so a shorter buffer leaves no tail of the old one.
    FBuffer.assign(bytes, bytes + ABufferSize);
}

// Copies the full stored size without knowing the room at ABuffer, so the caller must provide at
// least BufferSize() bytes.
bool TuiFunctionItem::GetBuffer(void* ABuffer) const {
    if (FBuffer.empty() || ABuffer == nullptr) return false;
    std::memcpy(ABuffer, FBuffer.data(), FBuffer.size());
    return true;
}

void TuiFunctionItem::RunIt() {
    if (!OnExecute) return;
    // A copy: the handler may replace OnExecute or delete the item while it runs.
    const TExecuteEvent handler = OnExecute;
    // The handler gets the item's own storage, not a copy, so what it writes there is still
    // present on the next run.
    handler(static_cast<int>(FItemID), BufferPointer(), BufferSize());
}

TuiFunctionItem& TuiFunctions::Add(const QString& AName) {
    // The constructor is private to this collection.
    std::unique_ptr<TuiFunctionItem> item(new TuiFunctionItem());
    item->Name = AName;
    if (AName.isEmpty()) {
        for (std::uint32_t n = 1;; ++n) {
            const QString candidate = QLatin1String(kAutomaticNamePrefix) + QString::number(n);
            if (!NameTaken(FItems, candidate)) {
                item->Name = candidate;
                // The ID repeats the number in the name: if "ITEM1" exists, the new item is Item2
                // with ID 2. Numbers freed by Delete come back, so an ID identifies an item only
                // while it is in the list.
                item->FItemID = n;
                break;
            }
        }
    }
    FItems.push_back(std::move(item));
    return *FItems.back();
}

void TuiFunctions::Delete(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FItems.erase(FItems.begin() + Index);
}

TuiFunctionItem* TuiFunctions::Items(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(Index)].get();
}

}  // namespace zor
