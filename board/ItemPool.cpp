/*
 * Keeps unused board items in one stack per kind, indexed by the kind's number. The pool calls
 * reach the stacks through PoolOf or State, so whichever call comes first builds them. Taking and
 * returning items leaves the shared epoch alone; emptying the pools moves it on.
 */
#include "board/ItemPool.h"

#include <array>
#include <memory>

#include "board/Item.h"
#include "core/PoolStack.h"
#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"

namespace {

struct Pools {
    std::array<std::unique_ptr<PoolStack<Item>>, kItemTypeCount> byKind;
    bool built = false;
    uint64_t epoch = 1;
};

Pools& State() {
    static Pools* pools = [] {
        auto* p = new Pools();
        // Tests start from empty pools; the objects of the last test are freed with them.
        eng::RegisterResetHook([p] {
            auto old = std::move(p->byKind);
            p->byKind = {};
            p->built = false;
            ++p->epoch;
        });
        return p;
    }();
    // A reset clears the flag and the stacks, so this block runs again on the next call, while the
    // hook itself is registered just once, in the static's initialiser.
    if (!pools->built) {
        pools->built = true;
        for (const ItemClass& c : ItemClassTable()) {
            int k = static_cast<int>(c.kind);
            // A kind without a class or maker keeps a null slot, which Get and Recycle report as
            // unsupported. A second table line for a kind is ignored.
            if (HasItemClass(c.kind) && c.make && !pools->byKind[k])
                pools->byKind[k] = std::make_unique<PoolStack<Item>>(10, c.make);
        }
    }
    return *pools;
}

PoolStack<Item>* PoolOf(ItemType kind) {
    int k = static_cast<int>(kind);
    if (k < 0 || k >= kItemTypeCount) return nullptr;
    return State().byKind[k].get();
}

}  // namespace

Item* ItemPool::Get(ItemType kind) {
    PoolStack<Item>* pool = PoolOf(kind);
    if (!pool) {
        ZLog::ErrorFormat("ItemPool.Get failed, unsupport type {0}", NameOrNumber(kind));
        return nullptr;
    }
    return pool->Pop();
}

void ItemPool::Recycle(Item* item) {
    if (!item) return;
    ItemType kind = item->GetItemType();
    PoolStack<Item>* pool = PoolOf(kind);
    if (!pool) {
        ZLog::ErrorFormat("ItemPool.Recycle failed, unsupport type {0}", NameOrNumber(kind));
        return;
    }
    pool->Push(item);
}

void ItemPool::ClearAll() {
    Pools& s = State();
    for (auto& pool : s.byKind)
        if (pool) pool->Clear();
    ++s.epoch;
}

bool ItemPool::HasPool(ItemType kind) { return PoolOf(kind) != nullptr; }

int ItemPool::FreeCount(ItemType kind) {
    PoolStack<Item>* pool = PoolOf(kind);
    return pool ? pool->FreeCount() : 0;
}

uint64_t ItemPool::Epoch() { return State().epoch; }
