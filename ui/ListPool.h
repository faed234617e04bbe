#pragma once
#include <vector>

#include "ui/ObjectPool.h"

// A static pool of lists: Get answers an empty list, Release clears it and keeps it for the
// next Get, so code that needs a scratch list per call (mesh effects) allocates none.
//   std::vector<eng::Vertex>* verts = ListPool<eng::Vertex>::Get();  ...  ListPool<eng::Vertex>::Release(verts);
template <class T>
class ListPool {
public:
    static std::vector<T>* Get() { return Pool().Get(); }
    static void Release(std::vector<T>* list) { Pool().Release(list); }
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& l) { l.clear(); });
        return pool;
    }

    // Borrows a list for a scope.
    class Scoped {
    public:
        Scoped() : _list(Get()) {}
        ~Scoped() { Release(_list); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;
        std::vector<T>& operator*() const { return *_list; }
        std::vector<T>* operator->() const { return _list; }

    private:
        std::vector<T>* _list;
    };
};
